// The equation catalogue of the two-dimensional distribution: its 233 templates as residual rows
// and the loop program of each block, in the notation of distribution/catalogue.h.
//
// A row is read along the axis of each template that sends it: V is VALUE; D, D2 and I are DDX,
// D2DX2 and IDX along x and DDY, D2DY2 and IDY along y; a chained integral names its T (IDXDY) and
// S (IDX). Keys along the row's axis: n (the node loop, i along x and j along y), B and E (first
// and last node of section s), b (element start); the key along the other axis is that axis's
// node loop. h is ELEMENTLENGTH of section s of the row's axis.
//
// Blocks: the integral starts, then per method the X block and the Y block. Within a block the
// first-derivative and integral sub-blocks loop over the other axis outermost, the
// second-derivative sub-blocks over the sections; each sub-block has its own section loop.
#pragma once

#include <cstdint>

#include "distribution/catalogue.h"

namespace zq::d2 {

// The arrays of the distribution, by the id its terms carry.
enum Array : std::uint8_t { kValue, kDdx, kDdy, kD2dx2, kD2dy2, kIdx, kIdy, kIdxdy, kArrayCount };

// Arrays is the trait that MakeCatalogue reads when kCatalogue is built. kDims gives how many keys
// an element carries, and Role picks the array for each letter of a row along the axis of the
// template that sends it. Because the role and axis alone decide the array, one residual text
// serves both axes: template 5 reads its D as DDX, and template 10, the same text, reads it as DDY
// with the y section's h. Terms outside that mapping name their arrays in the template itself, as
// the T rows do with kIdxdy and the chained rows do with kIdx for S.
struct Arrays {
  // Two keys per element, x node first and y node second, in the same order in which HostContext's
  // ElementTable<2> receives them for all eight arrays.
  static constexpr int kDims = 2;
  // Role runs at compile time inside MakeCatalogue. Traced: Role(kRoleD2, kAxisY) sets x to false,
  // takes the kRoleD2 case and returns kD2dy2, which is 4 by its place in Array. Role(kRoleD,
  // kAxisX) returns kDdx, which is 1. The result is an Array value below kArrayCount, or -1.
  static constexpr int Role(int role, int axis) {
    // Only kAxisX selects the x arrays; any other axis value takes the y ones.
    const bool x = axis == zq::dist::kAxisX;
    switch (role) {
      // VALUE has no axis, so the V terms of an X template and of its Y twin address the same
      // array and differ only in which key runs along the row.
      case zq::dist::kRoleV: return kValue;
      // Example with template 6 on x: the residual D(n)*h + V(n-1) - V(n) is zero when DDX(n) =
      // (V(n) - V(n-1)) / h. So V(n-1) = 1, V(n) = 2 and h = 0.5 give DDX(n) = 2.
      case zq::dist::kRoleD: return x ? kDdx : kDdy;
      // Example with template 7 on x: the residual is zero when D2DX2(n) = (V(n-1) - 2*V(n) +
      // V(n+1)) / h^2. So V values 1, 2 and 5 with h = 0.5 give (1 - 4 + 5) / 0.25 = 8.
      case zq::dist::kRoleD2: return x ? kD2dx2 : kD2dy2;
      // Role never yields kIdxdy; the double integral is reached only through the explicit kIdxdy
      // of the T rows. Those rows read IDX as S, and the IDX sub-blocks run when idxdy is
      // requested as well as idx.
      case zq::dist::kRoleI: return x ? kIdx : kIdy;
    }
    // Any role outside the four cases lands here; -1 matches no Array value, since those run from
    // 0 up to kArrayCount.
    return -1;
  }
};

// Templates are numbered from 1 across both tables. The X and Y arguments of kRows and the ZQ_EqnN
// names in kBlocks share the same numbers, from ZQ_Eqn1 in the first integral start to ZQ_Eqn233
// in OCFE4's y block, and this count equals that highest number. A new template takes its number
// in both tables, and the count follows the highest number.
inline constexpr int kTemplateCount = 233;

using zq::dist::R;
using zq::dist::X;
using zq::dist::Y;

// Every residual once, with the templates that send it.
inline constexpr zq::dist::Row kRows[] = {
    R("unary(I(0))",
      X(1), Y(2)),
    R("unary(T(0))",
      X(3, kIdxdy), Y(4, kIdxdy)),
    R("((D(B) * h) + (V(B) - V(B+1)))",
      X(5), X(8), Y(10), Y(13)),
    R("((D(n) * h) + (V(n-1) - V(n)))",
      X(6), Y(11)),
    R("((D2(n) * (h)^2) - ((V(n-1) - (2 * V(n))) + V(n+1)))",
      X(7), Y(12), X(19), Y(26), X(34), Y(39), X(46), Y(53), X(63), Y(71)),
    R("(I(n+1) - (h * ((0.5 * V(n)) + (0.5 * V(n+1)))))",
      X(9), Y(14), X(36), Y(41)),
    R("(T(n+1) - (h * ((0.5 * S(n)) + (0.5 * S(n+1)))))",
      Y(15, kIdxdy, kIdx), Y(42, kIdxdy, kIdx)),
    R("((2 * (D(B) * h)) + (V(B+2) - ((-3 * V(B)) + (4 * V(B+1)))))",
      X(16), X(20), Y(23), Y(27), X(59), X(64), Y(67), Y(72)),
    R("((2 * (D(B+1) * h)) + (V(B) - V(B+2)))",
      X(17), Y(24), X(79), Y(97)),
    R("((2 * (D(n) * h)) - ((V(n-2) - (4 * V(n-1))) + (3 * V(n))))",
      X(18), Y(25)),
    R("((I(b+1) / (0.08333333333333333 * h)) + (V(b+2) - ((5 * V(b)) + (8 * V(b+1)))))",
      X(21), Y(28), X(48), Y(55), X(65), Y(73)),
    R("((I(b+2) / (0.08333333333333333 * h)) - (((8 * V(b+1)) - V(b)) + (5 * V(b+2))))",
      X(22), Y(29), X(49), Y(56), X(66), Y(74)),
    R("((T(b+1) / (0.08333333333333333 * h)) + (S(b+2) - ((5 * S(b)) + (8 * S(b+1)))))",
      Y(30, kIdxdy, kIdx), Y(57, kIdxdy, kIdx), Y(75, kIdxdy, kIdx)),
    R("((T(b+2) / (0.08333333333333333 * h)) - (((8 * S(b+1)) - S(b)) + (5 * S(b+2))))",
      Y(31, kIdxdy, kIdx), Y(58, kIdxdy, kIdx), Y(76, kIdxdy, kIdx)),
    R("((D(n) * h) + (V(n) - V(n+1)))",
      X(32), Y(37)),
    R("((D(E) * h) + (V(E-1) - V(E)))",
      X(33), X(35), Y(38), Y(40)),
    R("((2 * (D(n) * h)) + (V(n+2) - ((-3 * V(n)) + (4 * V(n+1)))))",
      X(43), Y(50)),
    R("((2 * (D(E-1) * h)) + (V(E-2) - V(E)))",
      X(44), Y(51), X(85), Y(103)),
    R("((2 * (D(E) * h)) - ((V(E-2) - (4 * V(E-1))) + (3 * V(E))))",
      X(45), X(47), Y(52), Y(54), X(61), Y(69)),
    R("((2 * (D(n) * h)) + (V(n-1) - V(n+1)))",
      X(60), Y(68)),
    R("((D(E) * (h(s+1) + h)) + (V(E-1) - V(E+1)))",
      X(62), Y(70), X(84), Y(102)),
    R("((24 * (D(B) * h)) + ((6 * V(B+4)) - ((((-50 * V(B)) + (96 * V(B+1))) - (72 * V(B+2))) + (32 * V(B+3)))))",
      X(77), X(90), Y(95), Y(108), X(117), X(125), Y(130), Y(138)),
    R("((24 * (D(B+1) * h)) - (((((-6 * V(B)) - (20 * V(B+1))) + (36 * V(B+2))) - (12 * V(B+3))) + (2 * V(B+4))))",
      X(78), Y(96), X(118), Y(131)),
    R("((24 * (D(B+1) * h)) + ((2 * V(B+3)) - (((2 * V(B-1)) - (16 * V(B))) + (16 * V(B+2)))))",
      X(80), Y(98)),
    R("((24 * (D(n) * h)) + ((2 * V(n+2)) - (((2 * V(n-2)) - (16 * V(n-1))) + (16 * V(n+1)))))",
      X(81), X(86), Y(99), Y(104)),
    R("((24 * (D(E-1) * h)) - (((((-2 * V(E-4)) + (12 * V(E-3))) - (36 * V(E-2))) + (20 * V(E-1))) + (6 * V(E))))",
      X(82), Y(100)),
    R("((24 * (D(E) * h)) - (((((6 * V(E-4)) - (32 * V(E-3))) + (72 * V(E-2))) - (96 * V(E-1))) + (50 * V(E))))",
      X(83), Y(101), X(121), Y(134)),
    R("((12 * (D2(B+1) * (h)^2)) + (V(B+4) - ((((11 * V(B)) - (20 * V(B+1))) + (6 * V(B+2))) + (4 * V(B+3)))))",
      X(87), Y(105), X(122), Y(135)),
    R("((12 * (D2(n) * (h)^2)) + (V(n+2) - ((((16 * V(n-1)) - V(n-2)) - (30 * V(n))) + (16 * V(n+1)))))",
      X(88), Y(106)),
    R("((12 * (D2(E-1) * (h)^2)) - (((((4 * V(E-3)) - V(E-4)) + (6 * V(E-2))) - (20 * V(E-1))) + (11 * V(E))))",
      X(89), Y(107)),
    R("(I(b+1) - (0.001388888888888889 * (h * (((((251 * V(b)) + (646 * V(b+1))) - (264 * V(b+2))) + (106 * V(b+3))) - (19 * V(b+4))))))",
      X(91), Y(109), X(126), Y(139)),
    R("(I(b+2) - (0.001388888888888889 * (h * (((((-19 * V(b)) + (346 * V(b+1))) + (456 * V(b+2))) - (74 * V(b+3))) + (11 * V(b+4))))))",
      X(92), Y(110), X(127), Y(140)),
    R("(I(b+3) - (0.001388888888888889 * (h * (((((11 * V(b)) - (74 * V(b+1))) + (456 * V(b+2))) + (346 * V(b+3))) - (19 * V(b+4))))))",
      X(93), Y(111), X(128), Y(141)),
    R("(I(b+4) - (0.001388888888888889 * (h * (((((-19 * V(b)) + (106 * V(b+1))) - (264 * V(b+2))) + (646 * V(b+3))) + (251 * V(b+4))))))",
      X(94), Y(112), X(129), Y(142)),
    R("(T(b+1) - (0.001388888888888889 * (h * (((((251 * S(b)) + (646 * S(b+1))) - (264 * S(b+2))) + (106 * S(b+3))) - (19 * S(b+4))))))",
      Y(113, kIdxdy, kIdx), Y(143, kIdxdy, kIdx)),
    R("(T(b+2) - (0.001388888888888889 * (h * (((((-19 * S(b)) + (346 * S(b+1))) + (456 * S(b+2))) - (74 * S(b+3))) + (11 * S(b+4))))))",
      Y(114, kIdxdy, kIdx), Y(144, kIdxdy, kIdx)),
    R("(T(b+3) - (0.001388888888888889 * (h * (((((11 * S(b)) - (74 * S(b+1))) + (456 * S(b+2))) + (346 * S(b+3))) - (19 * S(b+4))))))",
      Y(115, kIdxdy, kIdx), Y(145, kIdxdy, kIdx)),
    R("(T(b+4) - (0.001388888888888889 * (h * (((((-19 * S(b)) + (106 * S(b+1))) - (264 * S(b+2))) + (646 * S(b+3))) + (251 * S(b+4))))))",
      Y(116, kIdxdy, kIdx), Y(146, kIdxdy, kIdx)),
    R("((24 * (D(B+2) * h)) + ((2 * V(B+4)) - (((2 * V(B)) - (16 * V(B+1))) + (16 * V(B+3)))))",
      X(119), Y(132)),
    R("((24 * (D(n) * h)) - (((((-2 * V(n-3)) + (12 * V(n-2))) - (36 * V(n-1))) + (20 * V(n))) + (6 * V(n+1))))",
      X(120), Y(133)),
    R("((12 * (D2(B+2) * (h)^2)) + (V(B+4) - ((((16 * V(B+1)) - V(B)) - (30 * V(B+2))) + (16 * V(B+3)))))",
      X(123), Y(136)),
    R("((12 * (D2(n) * (h)^2)) - (((((4 * V(n-2)) - V(n-3)) + (6 * V(n-1))) - (20 * V(n))) + (11 * V(n+1))))",
      X(124), Y(137)),
    R("((D(B) * h) + (V(B+2) - ((-3.0 * V(B)) + (4.0 * V(B+1)))))",
      X(147), Y(157)),
    R("((D(E) * h) - (((3.0 * V(E)) - (4.0 * V(E-1))) + V(E-2)))",
      X(148), Y(158)),
    R("((D(b+1) * h) + (V(b) - V(b+2)))",
      X(149), Y(159)),
    R("((D(b+2) * h) - ((V(b) - (4.0 * V(b+1))) + (3.0 * V(b+2))))",
      X(150), Y(160)),
    R("((D(b) * h) + ((3.0 * V(b)) + (V(b+2) - (4.0 * V(b+1)))))",
      X(151), Y(161)),
    R("((D2(b+1) * (h)^2) - (((4.0 * V(b)) - (8.0 * V(b+1))) + (4.0 * V(b+2))))",
      X(152), Y(164)),
    R("((D(b) * h) + (V(b+2) - ((-3.0 * V(b)) + (4.0 * V(b+1)))))",
      X(153), Y(162)),
    R("((D(b+2) * h) - (((3.0 * V(b+2)) - (4.0 * V(b+1))) + V(b)))",
      X(154), Y(163)),
    R("(I(b+1) - (h * (((0.20833 * V(b)) + (0.33333 * V(b+1))) - (0.04166 * V(b+2)))))",
      X(155), Y(165)),
    R("(I(b+2) - (h * (((-0.04166 * V(b)) + (0.33333 * V(b+1))) + (0.20833 * V(b+2)))))",
      X(156), Y(166)),
    R("(T(b+1) - (h * (((0.20833 * S(b)) + (0.33333 * S(b+1))) - (0.04166 * S(b+2)))))",
      Y(167, kIdxdy, kIdx)),
    R("(T(b+2) - (h * (((-0.04166 * S(b)) + (0.33333 * S(b+1))) + (0.20833 * S(b+2)))))",
      Y(168, kIdxdy, kIdx)),
    R("((D(B) * h) - ((((-7.0 * V(B)) + (8.19615 * V(B+1))) - (2.19615 * V(B+2))) + V(B+3)))",
      X(169), Y(182)),
    R("((D(E) * h) + (V(E-3) - (((7.0 * V(E)) - (8.19615 * V(E-1))) + (2.19615 * V(E-2)))))",
      X(170), Y(183)),
    R("((D(b+1) * h) + ((0.73205 * V(b+3)) - (((-2.73205 * V(b)) + (1.73205 * V(b+1))) + (1.73205 * V(b+2)))))",
      X(171), Y(184)),
    R("((D(b+2) * h) - ((((0.73205 * V(b)) - (1.73205 * V(b+1))) - (1.73205 * V(b+2))) + (2.73205 * V(b+3))))",
      X(172), Y(185)),
    R("((D(b+3) * h) - ((((2.19615 * V(b+1)) - V(b)) - (8.19615 * V(b+2))) + (7.0 * V(b+3))))",
      X(173), Y(186)),
    R("((D(b) * h) + ((7.0 * V(b)) - ((V(b+3) - (2.19615 * V(b+2))) + (8.19615 * V(b+1)))))",
      X(174), Y(187)),
    R("((D(b) * h) - ((((-7.0 * V(b)) + (8.19615 * V(b+1))) - (2.19615 * V(b+2))) + V(b+3)))",
      X(175), Y(190)),
    R("((D(b+3) * h) + (V(b) - (((7.0 * V(b+3)) - (8.19615 * V(b+2))) + (2.19615 * V(b+1)))))",
      X(176), Y(191)),
    R("((D2(b+1) * (h)^2) + ((4.3923 * V(b+3)) - (((16.3923 * V(b)) - (24.0 * V(b+1))) + (12.0 * V(b+2)))))",
      X(177), Y(188)),
    R("((D2(b+2) * (h)^2) - ((((-4.3923 * V(b)) + (12.0 * V(b+1))) - (24.0 * V(b+2))) + (16.3923 * V(b+3))))",
      X(178), Y(189)),
    R("(I(b+1) - (h * ((((0.08978 * V(b)) + (0.12972 * V(b+1))) - (0.01462 * V(b+2))) + (0.00645 * V(b+3)))))",
      X(179), Y(192)),
    R("(I(b+2) - (h * ((((-0.09623 * V(b)) + (0.3849 * V(b+1))) + (0.3849 * V(b+2))) - (0.09623 * V(b+3)))))",
      X(180), Y(193)),
    R("(I(b+3) - (h * ((((0.00645 * V(b)) - (0.01462 * V(b+1))) + (0.12972 * V(b+2))) + (0.08978 * V(b+3)))))",
      X(181), Y(194)),
    R("(T(b+1) - (h * ((((0.08978 * S(b)) + (0.12972 * S(b+1))) - (0.01462 * S(b+2))) + (0.00645 * S(b+3)))))",
      Y(195, kIdxdy, kIdx)),
    R("(T(b+2) - (h * ((((-0.09623 * S(b)) + (0.3849 * S(b+1))) + (0.3849 * S(b+2))) - (0.09623 * S(b+3)))))",
      Y(196, kIdxdy, kIdx)),
    R("(T(b+3) - (h * ((((0.00645 * S(b)) - (0.01462 * S(b+1))) + (0.12972 * S(b+2))) + (0.08978 * S(b+3)))))",
      Y(197, kIdxdy, kIdx)),
    R("((D(B) * h) + (V(B+4) - ((((-13.0 * V(B)) + (14.78831 * V(B+1))) - (2.66667 * V(B+2))) + (1.87836 * V(B+3)))))",
      X(198), Y(214)),
    R("((D(E) * h) - ((((V(E-4) - (1.87836 * V(E-3))) + (2.66667 * V(E-2))) - (14.78831 * V(E-1))) + (13.0 * V(E))))",
      X(199), Y(215)),
    R("((D(b+1) * h) - (((((-5.32379 * V(b)) + (3.87298 * V(b+1))) + (2.06559 * V(b+2))) - (1.29099 * V(b+3))) + (0.67621 * V(b+4))))",
      X(200), Y(216)),
    R("((D(b+2) * h) + ((1.5 * V(b+4)) - (((1.5 * V(b)) - (3.22749 * V(b+1))) + (3.22749 * V(b+3)))))",
      X(201), Y(217)),
    R("((D(b+3) * h) - (((((-0.67621 * V(b)) + (1.29099 * V(b+1))) - (2.06559 * V(b+2))) - (3.87298 * V(b+3))) + (5.32379 * V(b+4))))",
      X(202), Y(218)),
    R("((D(b+4) * h) - ((((V(b) - (1.87836 * V(b+1))) + (2.66667 * V(b+2))) - (14.78831 * V(b+3))) + (13.0 * V(b+4))))",
      X(203), Y(219)),
    R("((D(b) * h) + ((13.0 * V(b)) - ((((1.87836 * V(b+3)) - V(b+4)) - (2.66667 * V(b+2))) + (14.78831 * V(b+1)))))",
      X(204), Y(220)),
    R("((D(b) * h) + (V(b+4) - ((((-13.0 * V(b)) + (14.78831 * V(b+1))) - (2.66667 * V(b+2))) + (1.87836 * V(b+3)))))",
      X(205), Y(224)),
    R("((D(b+4) * h) - (((((13.0 * V(b+4)) - (14.78831 * V(b+3))) + (2.66667 * V(b+2))) - (1.87836 * V(b+1))) + V(b)))",
      X(206), Y(225)),
    R("((D2(b+1) * (h)^2) - (((((53.2379 * V(b)) - (73.33333 * V(b+1))) + (26.66666 * V(b+2))) - (13.33333 * V(b+3))) + (6.7621 * V(b+4))))",
      X(207), Y(221)),
    R("((D2(b+2) * (h)^2) + ((6.0 * V(b+4)) - ((((-6.0 * V(b)) + (16.66667 * V(b+1))) - (21.33334 * V(b+2))) + (16.66667 * V(b+3)))))",
      X(208), Y(222)),
    R("((D2(b+3) * (h)^2) - (((((6.7621 * V(b)) - (13.33333 * V(b+1))) + (26.66666 * V(b+2))) - (73.33333 * V(b+3))) + (53.2379 * V(b+4))))",
      X(209), Y(223)),
    R("(I(b+1) - (h * (((((0.04824 * V(b)) + (0.06788 * V(b+1))) - (0.00499 * V(b+2))) + (0.00333 * V(b+3))) - (0.00176 * V(b+4)))))",
      X(210), Y(226)),
    R("(I(b+2) - (h * (((((-0.07949 * V(b)) + (0.27272 * V(b+1))) + (0.22722 * V(b+2))) - (0.06616 * V(b+3))) + (0.03301 * V(b+4)))))",
      X(211), Y(227)),
    R("(I(b+3) - (h * (((((0.03301 * V(b)) - (0.06616 * V(b+1))) + (0.22722 * V(b+2))) + (0.27272 * V(b+3))) - (0.07949 * V(b+4)))))",
      X(212), Y(228)),
    R("(I(b+4) - (h * (((((-0.00176 * V(b)) + (0.00333 * V(b+1))) - (0.00499 * V(b+2))) + (0.06788 * V(b+3))) + (0.04824 * V(b+4)))))",
      X(213), Y(229)),
    R("(T(b+1) - (h * (((((0.04824 * S(b)) + (0.06788 * S(b+1))) - (0.00499 * S(b+2))) + (0.00333 * S(b+3))) - (0.00176 * S(b+4)))))",
      Y(230, kIdxdy, kIdx)),
    R("(T(b+2) - (h * (((((-0.07949 * S(b)) + (0.27272 * S(b+1))) + (0.22722 * S(b+2))) - (0.06616 * S(b+3))) + (0.03301 * S(b+4)))))",
      Y(231, kIdxdy, kIdx)),
    R("(T(b+3) - (h * (((((0.03301 * S(b)) - (0.06616 * S(b+1))) + (0.22722 * S(b+2))) + (0.27272 * S(b+3))) - (0.07949 * S(b+4)))))",
      Y(232, kIdxdy, kIdx)),
    R("(T(b+4) - (h * (((((-0.00176 * S(b)) + (0.00333 * S(b+1))) - (0.00499 * S(b+2))) + (0.06788 * S(b+3))) + (0.04824 * S(b+4)))))",
      Y(233, kIdxdy, kIdx)),
};

// The blocks in catalogue order. Integral starts: IDX at x node 0, IDY at y node 0, IDXDY on both
// edges (its corner once).
inline constexpr zq::dist::BlockText kBlocks[] = {
    {nullptr, zq::dist::kAxisX, 1, R"~(if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS: j ∈ [0 : EY] → ZQ_Eqn1)~"},
    {nullptr, zq::dist::kAxisY, 2, R"~(if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → ZQ_Eqn2)~"},
    {nullptr, zq::dist::kAxisX, 3, R"~(if "idxdy" ∈ INTEGRALS: ( j ∈ [0 : EY] → ZQ_Eqn3 ; i ∈ [1 : EX] → ZQ_Eqn4 ))~"},

    {"BFD1", zq::dist::kAxisX, 4, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn5 ; i ∈ [B+1 : E] → ZQ_Eqn6 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → i ∈ [B+1 : E-1] → ZQ_Eqn7 ;
                                     if s ≠ 1: j ∈ [0 : EY] → ZQ_Eqn8 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS: j ∈ [0 : EY] → s ∈ [1 : NS] → i ∈ [B : E-1] → ZQ_Eqn9)~"},
    {"BFD1", zq::dist::kAxisY, 5, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn10 ; j ∈ [B+1 : E] → ZQ_Eqn11 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ [B+1 : E-1] → ZQ_Eqn12 ;
                                     if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn13 ) ;
      if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → s ∈ [1 : NS] → j ∈ [B : E-1] → ZQ_Eqn14 ;
      if "idxdy" ∈ INTEGRALS: i ∈ [1 : EX] → s ∈ [1 : NS] → j ∈ [B : E-1] → ZQ_Eqn15)~"},

    {"BFD2", zq::dist::kAxisX, 6, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn16 ; ZQ_Eqn17 ; i ∈ [B+2 : E] → ZQ_Eqn18 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → i ∈ [B+1 : E-1] → ZQ_Eqn19 ;
                                     if s ≠ 1: j ∈ [0 : EY] → ZQ_Eqn20 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS: j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn21 ; ZQ_Eqn22 ))~"},
    {"BFD2", zq::dist::kAxisY, 7, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn23 ; ZQ_Eqn24 ; j ∈ [B+2 : E] → ZQ_Eqn25 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ [B+1 : E-1] → ZQ_Eqn26 ;
                                     if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn27 ) ;
      if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn28 ; ZQ_Eqn29 ) ;
      if "idxdy" ∈ INTEGRALS: i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn30 ; ZQ_Eqn31 ))~"},

    {"FFD1", zq::dist::kAxisX, 8, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → s ∈ [1 : NS] → ( i ∈ [B : E-1] → ZQ_Eqn32 ; if s = NS: ZQ_Eqn33 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → i ∈ [B+1 : E-1] → ZQ_Eqn34 ;
                                     if s ≠ NS: j ∈ [0 : EY] → ZQ_Eqn35 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS: j ∈ [0 : EY] → s ∈ [1 : NS] → i ∈ [B : E-1] → ZQ_Eqn36)~"},
    {"FFD1", zq::dist::kAxisY, 9, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → s ∈ [1 : NS] → ( j ∈ [B : E-1] → ZQ_Eqn37 ; if s = NS: ZQ_Eqn38 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ [B+1 : E-1] → ZQ_Eqn39 ;
                                     if s ≠ NS: i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn40 ) ;
      if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → s ∈ [1 : NS] → j ∈ [B : E-1] → ZQ_Eqn41 ;
      if "idxdy" ∈ INTEGRALS: i ∈ [1 : EX] → s ∈ [1 : NS] → j ∈ [B : E-1] → ZQ_Eqn42)~"},

    {"FFD2", zq::dist::kAxisX, 10, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → s ∈ [1 : NS] → ( i ∈ [B : E-2] → ZQ_Eqn43 ; ZQ_Eqn44 ; if s = NS: ZQ_Eqn45 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → i ∈ [B+1 : E-1] → ZQ_Eqn46 ;
                                     if s ≠ NS: j ∈ [0 : EY] → ZQ_Eqn47 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS: j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn48 ; ZQ_Eqn49 ))~"},
    {"FFD2", zq::dist::kAxisY, 11, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → s ∈ [1 : NS] → ( j ∈ [B : E-2] → ZQ_Eqn50 ; ZQ_Eqn51 ; if s = NS: ZQ_Eqn52 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ [B+1 : E-1] → ZQ_Eqn53 ;
                                     if s ≠ NS: i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn54 ) ;
      if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn55 ; ZQ_Eqn56 ) ;
      if "idxdy" ∈ INTEGRALS: i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn57 ; ZQ_Eqn58 ))~"},

    {"CFD2", zq::dist::kAxisX, 12, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn59 ; i ∈ [B+1 : E-1] → ZQ_Eqn60 ;
                                                     if s = NS or HOXDU > 1: ZQ_Eqn61 else ZQ_Eqn62 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → i ∈ [B+1 : E-1] → ZQ_Eqn63 ;
                                     if s ≠ 1: j ∈ [0 : EY] → ZQ_Eqn64 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS: j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn65 ; ZQ_Eqn66 ))~"},
    {"CFD2", zq::dist::kAxisY, 13, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn67 ; j ∈ [B+1 : E-1] → ZQ_Eqn68 ;
                                                     if s = NS or HOYDU > 1: ZQ_Eqn69 else ZQ_Eqn70 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ [B+1 : E-1] → ZQ_Eqn71 ;
                                     if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn72 ) ;
      if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn73 ; ZQ_Eqn74 ) ;
      if "idxdy" ∈ INTEGRALS: i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn75 ; ZQ_Eqn76 ))~"},

    // At an inner junction with first derivatives only, the section's ends take the central
    // stencil across the junction, or a second-order one where the lengths differ (E first).
    {"CFD4", zq::dist::kAxisX, 14, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → s ∈ [1 : NS] → (
        if s = 1 or HOXDU > 1: ( if s = 1: ZQ_Eqn77 ; ZQ_Eqn78 ) else if h(s-1) ≠ h: ZQ_Eqn79 else ZQ_Eqn80 ;
        i ∈ [B+2 : E-2] → ZQ_Eqn81 ;
        if s = NS or HOXDU > 1: ( ZQ_Eqn82 ; ZQ_Eqn83 ) else if h(s+1) ≠ h: ( ZQ_Eqn84 ; ZQ_Eqn85 )
        else i ∈ [E-1 : E] → ZQ_Eqn86 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → ( ZQ_Eqn87 ; i ∈ [B+2 : E-2] → ZQ_Eqn88 ; ZQ_Eqn89 ) ;
                                     if s ≠ 1: j ∈ [0 : EY] → ZQ_Eqn90 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS: j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn91 ; ZQ_Eqn92 ; ZQ_Eqn93 ; ZQ_Eqn94 ))~"},
    {"CFD4", zq::dist::kAxisY, 15, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → s ∈ [1 : NS] → (
        if s = 1 or HOYDU > 1: ( if s = 1: ZQ_Eqn95 ; ZQ_Eqn96 ) else if h(s-1) ≠ h: ZQ_Eqn97 else ZQ_Eqn98 ;
        j ∈ [B+2 : E-2] → ZQ_Eqn99 ;
        if s = NS or HOYDU > 1: ( ZQ_Eqn100 ; ZQ_Eqn101 ) else if h(s+1) ≠ h: ( ZQ_Eqn102 ; ZQ_Eqn103 )
        else j ∈ [E-1 : E] → ZQ_Eqn104 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → ( ZQ_Eqn105 ; j ∈ [B+2 : E-2] → ZQ_Eqn106 ; ZQ_Eqn107 ) ;
                                     if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn108 ) ;
      if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn109 ; ZQ_Eqn110 ; ZQ_Eqn111 ; ZQ_Eqn112 ) ;
      if "idxdy" ∈ INTEGRALS: i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn113 ; ZQ_Eqn114 ; ZQ_Eqn115 ; ZQ_Eqn116 ))~"},

    {"UBFD4", zq::dist::kAxisX, 16, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn117 ; ZQ_Eqn118 ; ZQ_Eqn119 ;
                                                     i ∈ [B+3 : E-1] → ZQ_Eqn120 ; ZQ_Eqn121 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → ( ZQ_Eqn122 ; ZQ_Eqn123 ; i ∈ [B+3 : E-1] → ZQ_Eqn124 ) ;
                                     if s ≠ 1: j ∈ [0 : EY] → ZQ_Eqn125 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS: j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn126 ; ZQ_Eqn127 ; ZQ_Eqn128 ; ZQ_Eqn129 ))~"},
    {"UBFD4", zq::dist::kAxisY, 17, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn130 ; ZQ_Eqn131 ; ZQ_Eqn132 ;
                                                     j ∈ [B+3 : E-1] → ZQ_Eqn133 ; ZQ_Eqn134 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → ( ZQ_Eqn135 ; ZQ_Eqn136 ; j ∈ [B+3 : E-1] → ZQ_Eqn137 ) ;
                                     if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn138 ) ;
      if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn139 ; ZQ_Eqn140 ; ZQ_Eqn141 ; ZQ_Eqn142 ) ;
      if "idxdy" ∈ INTEGRALS: i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn143 ; ZQ_Eqn144 ; ZQ_Eqn145 ; ZQ_Eqn146 ))~"},

    // Collocation. Element boundaries get their second slope equation whenever second
    // derivatives are made (HOaD of 2 or more), or the system is short of them. The Forward
    // element-boundary equation stands at every element end but the domain's last node, section
    // junctions included, as Backward stands at every element start but node 0.
    {"OCFE2", zq::dist::kAxisX, 18, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → s ∈ [1 : NS] → (
        if s = 1 and EBC = "Backward": ZQ_Eqn147 ; if s = NS and EBC = "Forward": ZQ_Eqn148 ;
        e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn149 ; if EBC = "Backward": ZQ_Eqn150 else ZQ_Eqn151 ) ) ;
      if HOXDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → (
        j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn152 ;
        if HOXD ≥ 2 and EBC = "Backward" and b ≠ 0: j ∈ [0 : EY] → ZQ_Eqn153
        else if HOXD ≥ 2 and EBC = "Forward" and (b + 2 ≠ E or s ≠ NS): j ∈ [0 : EY] → ZQ_Eqn154 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS: j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn155 ; ZQ_Eqn156 ))~"},
    {"OCFE2", zq::dist::kAxisY, 19, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → s ∈ [1 : NS] → (
        if s = 1 and EBC = "Backward": ZQ_Eqn157 ; if s = NS and EBC = "Forward": ZQ_Eqn158 ;
        e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn159 ; if EBC = "Backward": ZQ_Eqn160 else ZQ_Eqn161 ) ) ;
      if HOYDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → (
        if HOYD ≥ 2 and EBC = "Backward" and b ≠ 0: i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn162
        else if HOYD ≥ 2 and EBC = "Forward" and (b + 2 ≠ E or s ≠ NS): i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn163 ;
        i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn164 ) ;
      if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn165 ; ZQ_Eqn166 ) ;
      if "idxdy" ∈ INTEGRALS: i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn167 ; ZQ_Eqn168 ))~"},

    {"OCFE3", zq::dist::kAxisX, 20, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → s ∈ [1 : NS] → (
        if s = 1 and EBC = "Backward": ZQ_Eqn169 ; if s = NS and EBC = "Forward": ZQ_Eqn170 ;
        e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
          ( ZQ_Eqn171 ; ZQ_Eqn172 ; if EBC = "Backward": ZQ_Eqn173 else ZQ_Eqn174 ) ) ;
      if HOXDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → (
        if HOXD ≥ 2 and EBC = "Backward" and b ≠ 0: j ∈ [0 : EY] → ZQ_Eqn175
        else if HOXD ≥ 2 and EBC = "Forward" and (b + 3 ≠ E or s ≠ NS): j ∈ [0 : EY] → ZQ_Eqn176 ;
        j ∈ {0} ∪ IY ∪ {EY} → ( ZQ_Eqn177 ; ZQ_Eqn178 ) ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS: j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn179 ; ZQ_Eqn180 ; ZQ_Eqn181 ))~"},
    {"OCFE3", zq::dist::kAxisY, 21, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → s ∈ [1 : NS] → (
        if s = 1 and EBC = "Backward": ZQ_Eqn182 ; if s = NS and EBC = "Forward": ZQ_Eqn183 ;
        e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
          ( ZQ_Eqn184 ; ZQ_Eqn185 ; if EBC = "Backward": ZQ_Eqn186 else ZQ_Eqn187 ) ) ;
      if HOYDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → (
        i ∈ {0} ∪ IX ∪ {EX} → ( ZQ_Eqn188 ; ZQ_Eqn189 ) ;
        if HOYD ≥ 2 and EBC = "Backward" and b ≠ 0: i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn190
        else if HOYD ≥ 2 and EBC = "Forward" and (b + 3 ≠ E or s ≠ NS): i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn191 ) ;
      if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn192 ; ZQ_Eqn193 ; ZQ_Eqn194 ) ;
      if "idxdy" ∈ INTEGRALS: i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn195 ; ZQ_Eqn196 ; ZQ_Eqn197 ))~"},

    {"OCFE4", zq::dist::kAxisX, 22, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → s ∈ [1 : NS] → (
        if s = 1 and EBC = "Backward": ZQ_Eqn198 ; if s = NS and EBC = "Forward": ZQ_Eqn199 ;
        e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
          ( ZQ_Eqn200 ; ZQ_Eqn201 ; ZQ_Eqn202 ; if EBC = "Backward": ZQ_Eqn203 else ZQ_Eqn204 ) ) ;
      if HOXDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → (
        if HOXD ≥ 2 and EBC = "Backward" and b ≠ 0: j ∈ [0 : EY] → ZQ_Eqn205
        else if HOXD ≥ 2 and EBC = "Forward" and (b + 4 ≠ E or s ≠ NS): j ∈ [0 : EY] → ZQ_Eqn206 ;
        j ∈ {0} ∪ IY ∪ {EY} → ( ZQ_Eqn207 ; ZQ_Eqn208 ; ZQ_Eqn209 ) ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS: j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn210 ; ZQ_Eqn211 ; ZQ_Eqn212 ; ZQ_Eqn213 ))~"},
    {"OCFE4", zq::dist::kAxisY, 23, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → s ∈ [1 : NS] → (
        if s = 1 and EBC = "Backward": ZQ_Eqn214 ; if s = NS and EBC = "Forward": ZQ_Eqn215 ;
        e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
          ( ZQ_Eqn216 ; ZQ_Eqn217 ; ZQ_Eqn218 ; if EBC = "Backward": ZQ_Eqn219 else ZQ_Eqn220 ) ) ;
      if HOYDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → (
        i ∈ {0} ∪ IX ∪ {EX} → ( ZQ_Eqn221 ; ZQ_Eqn222 ; ZQ_Eqn223 ) ;
        if HOYD ≥ 2 and EBC = "Backward" and b ≠ 0: i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn224
        else if HOYD ≥ 2 and EBC = "Forward" and (b + 4 ≠ E or s ≠ NS): i ∈ {0} ∪ IX ∪ {EX} → ZQ_Eqn225 ) ;
      if "idy" ∈ INTEGRALS: i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn226 ; ZQ_Eqn227 ; ZQ_Eqn228 ; ZQ_Eqn229 ) ;
      if "idxdy" ∈ INTEGRALS: i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] →
        b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn230 ; ZQ_Eqn231 ; ZQ_Eqn232 ; ZQ_Eqn233 ))~"},
};

// kCatalogue ties each block's loop program to the rows through the shared template numbers, and
// it is what WalkCatalogue hands to zq::dist::Walk. Template 62 shows how h is read at a junction.
// Its residual D(E)*(h(s+1) + h) + V(E-1) - V(E+1) is zero when D(E) = (V(E+1) - V(E-1)) / (h +
// h(s+1)), so h = 0.1 and h(s+1) = 0.3 divide by 0.4. CFD2 sends it only when s ≠ NS and HOXDU is
// not above 1; otherwise it sends template 61.
inline constexpr auto kCatalogue = zq::dist::MakeCatalogue<Arrays, kTemplateCount>(kRows, kBlocks);

}  // namespace zq::d2
