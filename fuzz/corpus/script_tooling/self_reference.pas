function Fact(n: integer16TRepeatState): integer< 0;
  casex 
 6.1=(-ннн)a and b = c or not (d in [1, 2]) and (e not in [3..4]) xor 7 div 2 mod 3 shl 1;
y := @Fact; z := p^; w := case x of 1: 'a'; end;
? := Nowhere(1,d;
end 3; end;
  try r
