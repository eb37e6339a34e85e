// Sine and cosine that give the same bits on every platform and C runtime (see PortableTrig.cpp).
// The scenes use these for every angle they turn into a position.
#pragma once

double PortableSin(double x);
double PortableCos(double x);
