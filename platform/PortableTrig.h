// Sine and cosine that give the same bits on every platform and C runtime: the C runtimes differ in
// the last bit (MinGW's from glibc's for most arguments), and the scenes round positions computed
// from these, so they call PortableSin and PortableCos instead of std::sin and std::cos.
// Plain double arithmetic only (trig/SineCosine.cpp, trig/TrigReduction.cpp): within an ulp of the
// exact value for every double, and the correctly rounded one for all but a few in a million
// arguments. Infinities and NaN give NaN.
#pragma once

double PortableSin(double x);
double PortableCos(double x);
