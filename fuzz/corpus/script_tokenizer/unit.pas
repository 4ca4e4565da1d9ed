unit U;
interface
uses A.B, C;
procedure P;
implementation
procedure TForm1.Button1Click(Sender: TObject);
begin
  &begin := obj.end;
end;
end.
