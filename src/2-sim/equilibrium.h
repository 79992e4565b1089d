// What equilibrium predicts for the histograms of a gas of N particles at
// the temperature T (unit masses, so T is the mean squared velocity along
// an axis): the counts a bin of width w centred on v is expected to hold.
//
//   a velocity component (the y velocities of VEL_n.DAT): the Gaussian
//     N w exp(-v^2 / 2T) / sqrt(2 pi T)
//   the speed (Maxwell-Boltzmann):
//     N w 4 pi v^2 (2 pi T)^(-3/2) exp(-v^2 / 2T)
//
// Free particles never reach it (each keeps its speed along every axis but
// for the piston's turns); hard spheres that collide do, in some tens of
// collisions a particle (doc/teachers-guide.md measures how many).  For the
// panel and the page to draw over their histograms: nothing here enters
// the gas or a file.
#pragma once

namespace particulas {

// The expected count of a bin of width `width` centred on the velocity
// component `v`; 0 for a T that is not positive.
double gaussian_count(double particles, double T, double width, double v);

// The expected count of a bin of width `width` centred on the speed `v`;
// 0 for a T that is not positive.
double maxwell_count(double particles, double T, double width, double v);

}  // namespace particulas
