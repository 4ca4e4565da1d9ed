type TList<T> = class(TObject)
  procedure Add(const Item: T);
end;
{ comment } (*) // line
