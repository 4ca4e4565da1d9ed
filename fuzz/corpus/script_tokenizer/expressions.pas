x:=-1; y := x-1; z := (-1) * [-5..5];
if a <= b then c += 1.5e3 else d := .5;
