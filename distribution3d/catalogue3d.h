// The equation catalogue of the three-dimensional distribution as residual rows and the loop
// program of each block, in the notation of distribution/catalogue.h.
//
// A row is read along the axis of each template that sends it: V, D, D2 and I are VALUE and that
// axis's first derivative, second derivative and integral; T and S are the target and source of
// a chained integral (IDXDY from IDX along y; IDXDZ from IDX, IDYDZ from IDY, IDXDYDZ from IDXDY
// along z). Keys along the other two axes are their loops' nodes. h is ELEMENTLENGTH of section
// s of the block's axis. A residual that several methods share stands once, under the first.
//
// Groups: 1 to 7 for the integral start equations, then 8 + 3m + a for method m (in the order of
// the blocks below) on axis a (x 0, y 1, z 2).
#pragma once

#include <cstdint>

#include "distribution/catalogue.h"

namespace zq::d3 {

// The arrays of the distribution, by the id its terms carry.
enum Array : std::uint8_t {
  // Id 0. Every V term resolves to this id whatever axis its template runs along, so one VALUE
  // array serves the x, y and z rows alike. Role returns it for kRoleV without looking at the
  // axis.
  kValue,
  // Ids 1 to 3 are kept in x, y, z order because Role finds a first derivative by adding the
  // template's axis to kDdx. A D term sent by Z(24) reads kDdx + 2 = kDdz. Reordering these three,
  // or putting another id between them, would send D terms to the wrong array. For the BFD1 row
  // sent by X(13), a zero residual gives D(B) = (V(B+1) - V(B)) / h; with h = 0.5, V(B) = 1 and
  // V(B+1) = 2 that is D(B) = 2.
  kDdx, kDdy, kDdz,
  // Ids 4 to 6 are in the same axis order for the same reason: a D2 term from Y(20) reads kD2dx2 +
  // 1 = kD2dy2. For the second-difference row, a zero residual gives D2(n) · h² = V(n-1) - 2V(n) +
  // V(n+1). With h = 1, V(n-1) = 1, V(n) = 2 and V(n+1) = 5, that is D2(n) = 1 - 4 + 5 = 2.
  kD2dx2, kD2dy2, kD2dz2,
  kIdx, kIdy, kIdz,
  // Ids 10 to 13 are reached by no role. They are named only as the target or source of T and S
  // terms, e.g. Z(31, kIdxdydz, kIdxdy), where kIdxdy, a target along y, is the source along z.
  // The y templates for IDXDY loop i from 1 (ZQ_Eqn5, ZQ_Eqn23) because ZQ_Eqn4 already fixes
  // IDXDY at i = 0 for every j and k. Starting those loops at 0 would give each node (0, j, k) a
  // second equation. The z templates for IDXDZ, IDYDZ and IDXDYDZ start their other loops at 1 for
  // the same reason.
  kIdxdy, kIdxdz, kIdydz, kIdxdydz,
  // This is one past the last id, so 14, and it counts the arrays only while it stays the last
  // enumerator. Any new array id goes before it, and within its axis group in x, y, z order if a
  // role is to reach it. The std::uint8_t underlying type leaves room for up to 256 enumerators.
  kArrayCount
};

// This is the array layout handed to MakeCatalogue when kCatalogue is built. It gives the number
// of axes and the rule that turns a term's role and its template's axis into an id of Array.
struct Arrays {
  // There are three axes, numbered as the catalogue's groups use them: x 0, y 1, z 2. Role's
  // offsets add exactly such an axis number to the first id of a group.
  static constexpr int kDims = 3;
  // It is constexpr so that it can be evaluated while kCatalogue is built as a constant. It
  // returns int rather than Array so that -1 can mean that the role has no array of its own. The
  // offsets give the intended array only for axis 0, 1 or 2; the axis is not tested here, and axis
  // 3 with kRoleD would yield 4, the id of kD2dx2.
  static constexpr int Role(int role, int axis) {
    // Only the four roles below have an array fixed by role and axis; any other role value leaves
    // the switch and gets -1.
    switch (role) {
      // The axis is ignored here: V along x, y or z is the same VALUE array, id 0.
      case zq::dist::kRoleV: return kValue;
      // The first derivative along the template's axis: kDdx + axis, so 1, 2 or 3.
      case zq::dist::kRoleD: return kDdx + axis;
      // The second derivative along the template's axis: kD2dx2 + axis, so 4, 5 or 6.
      case zq::dist::kRoleD2: return kD2dx2 + axis;
      // The single integral along the template's axis: kIdx + axis, so 7, 8 or 9. The chained
      // integrals 10 to 13 are never produced here.
      case zq::dist::kRoleI: return kIdx + axis;
    }
    // -1 is not an id of Array and lies outside 0 to kArrayCount - 1. A result from Role must
    // therefore be checked before it selects an array.
    return -1;
  }
};

// This is the highest template number. The rows name templates up to 418, the last being Z(418,
// kIdxdydz, kIdxdy) under the final OCFE4 row, and the blocks call ZQ_Eqn1 through ZQ_Eqn418 by
// the same numbers. A template numbered past 418 in a row and a block needs this count raised to
// match.
inline constexpr int kTemplateCount = 418;

using zq::dist::kAxisX;
using zq::dist::kAxisY;
using zq::dist::kAxisZ;
using zq::dist::R;
using zq::dist::X;
using zq::dist::Y;
using zq::dist::Z;

// Every residual once, with the templates that send it.
inline constexpr zq::dist::Row kRows[] = {
    // integral start: the element on a lower face of its integral's box is zero
    R("unary(I(0))",
      X(1), Y(2), Z(3)),
    R("unary(T(0))",
      X(4, kIdxdy), Y(5, kIdxdy), X(6, kIdxdz), Z(7, kIdxdz), Y(8, kIdydz), Z(9, kIdydz),
      X(10, kIdxdydz), Y(11, kIdxdydz), Z(12, kIdxdydz)),
    // "BFD1"
    R("((D(B) * h) + (V(B) - V(B+1)))",
      X(13), Y(18), Z(24), X(16), Y(21), Z(27)),
    R("((D(n) * h) + (V(n-1) - V(n)))",
      X(14), Y(19), Z(25)),
    R("((D2(n) * (h)^2) - ((V(n-1) - (2 * V(n))) + V(n+1)))",
      X(15), Y(20), Z(26), X(35), Y(42), Z(51), X(63), Y(68), Z(74), X(83), Y(90), Z(99), X(113),
      Y(121), Z(131)),
    R("(I(n+1) - (h * ((0.5 * V(n)) + (0.5 * V(n+1)))))",
      X(17), Y(22), Z(28), X(65), Y(70), Z(76)),
    R("(T(n+1) - (h * ((0.5 * S(n)) + (0.5 * S(n+1)))))",
      Y(23, kIdxdy, kIdx), Z(29, kIdxdz, kIdx), Z(30, kIdydz, kIdy), Z(31, kIdxdydz, kIdxdy),
      Y(71, kIdxdy, kIdx), Z(77, kIdxdz, kIdx), Z(78, kIdydz, kIdy), Z(79, kIdxdydz, kIdxdy)),
    // "BFD2"
    R("((2 * (D(B) * h)) + (V(B+2) - ((-3 * V(B)) + (4 * V(B+1)))))",
      X(32), Y(39), Z(48), X(36), Y(43), Z(52), X(109), Y(117), Z(127), X(114), Y(122), Z(132)),
    R("((2 * (D(B+1) * h)) + (V(B) - V(B+2)))",
      X(33), Y(40), Z(49), X(143), Y(161), Z(183)),
    R("((2 * (D(n) * h)) - ((V(n-2) - (4 * V(n-1))) + (3 * V(n))))",
      X(34), Y(41), Z(50)),
    R("((I(b+1) / (0.08333333333333333 * h)) + (V(b+2) - ((5 * V(b)) + (8 * V(b+1)))))",
      X(37), Y(44), Z(53), X(85), Y(92), Z(101), X(115), Y(123), Z(133)),
    R("((I(b+2) / (0.08333333333333333 * h)) - (((8 * V(b+1)) - V(b)) + (5 * V(b+2))))",
      X(38), Y(45), Z(54), X(86), Y(93), Z(102), X(116), Y(124), Z(134)),
    R("((T(b+1) / (0.08333333333333333 * h)) + (S(b+2) - ((5 * S(b)) + (8 * S(b+1)))))",
      Y(46, kIdxdy, kIdx), Z(55, kIdxdz, kIdx), Z(57, kIdydz, kIdy), Z(59, kIdxdydz, kIdxdy),
      Y(94, kIdxdy, kIdx), Z(103, kIdxdz, kIdx), Z(105, kIdydz, kIdy), Z(107, kIdxdydz, kIdxdy),
      Y(125, kIdxdy, kIdx), Z(135, kIdxdz, kIdx), Z(137, kIdydz, kIdy), Z(139, kIdxdydz, kIdxdy)),
    R("((T(b+2) / (0.08333333333333333 * h)) - (((8 * S(b+1)) - S(b)) + (5 * S(b+2))))",
      Y(47, kIdxdy, kIdx), Z(56, kIdxdz, kIdx), Z(58, kIdydz, kIdy), Z(60, kIdxdydz, kIdxdy),
      Y(95, kIdxdy, kIdx), Z(104, kIdxdz, kIdx), Z(106, kIdydz, kIdy), Z(108, kIdxdydz, kIdxdy),
      Y(126, kIdxdy, kIdx), Z(136, kIdxdz, kIdx), Z(138, kIdydz, kIdy), Z(140, kIdxdydz, kIdxdy)),
    // "FFD1"
    R("((D(n) * h) + (V(n) - V(n+1)))",
      X(61), Y(66), Z(72)),
    R("((D(E) * h) + (V(E-1) - V(E)))",
      X(62), Y(67), Z(73), X(64), Y(69), Z(75)),
    // "FFD2"
    R("((2 * (D(n) * h)) + (V(n+2) - ((-3 * V(n)) + (4 * V(n+1)))))",
      X(80), Y(87), Z(96)),
    R("((2 * (D(E-1) * h)) + (V(E-2) - V(E)))",
      X(81), Y(88), Z(97), X(149), Y(167), Z(189)),
    R("((2 * (D(E) * h)) - ((V(E-2) - (4 * V(E-1))) + (3 * V(E))))",
      X(82), Y(89), Z(98), X(84), Y(91), Z(100), X(111), Y(119), Z(129)),
    // "CFD2"
    R("((2 * (D(n) * h)) + (V(n-1) - V(n+1)))",
      X(110), Y(118), Z(128)),
    R("((D(E) * (h(s+1) + h)) + (V(E-1) - V(E+1)))",
      X(112), Y(120), Z(130), X(148), Y(166), Z(188)),
    // "CFD4", and "UBFD4" where its residual is the same
    R("((24 * (D(B) * h)) + ((6 * V(B+4)) - ((((-50 * V(B)) + (96 * V(B+1))) - (72 * V(B+2))) + (32 * V(B+3)))))",
      X(141), Y(159), Z(181), X(154), Y(172), Z(194), X(211), Y(224), Z(241), X(219), Y(232),
      Z(249)),
    R("((24 * (D(B+1) * h)) - (((((-6 * V(B)) - (20 * V(B+1))) + (36 * V(B+2))) - (12 * V(B+3))) + (2 * V(B+4))))",
      X(142), Y(160), Z(182), X(212), Y(225), Z(242)),
    R("((24 * (D(B+1) * h)) + ((2 * V(B+3)) - (((2 * V(B-1)) - (16 * V(B))) + (16 * V(B+2)))))",
      X(144), Y(162), Z(184)),
    R("((24 * (D(n) * h)) + ((2 * V(n+2)) - (((2 * V(n-2)) - (16 * V(n-1))) + (16 * V(n+1)))))",
      X(145), Y(163), Z(185), X(150), Y(168), Z(190)),
    R("((24 * (D(E-1) * h)) - (((((-2 * V(E-4)) + (12 * V(E-3))) - (36 * V(E-2))) + (20 * V(E-1))) + (6 * V(E))))",
      X(146), Y(164), Z(186)),
    R("((24 * (D(E) * h)) - (((((6 * V(E-4)) - (32 * V(E-3))) + (72 * V(E-2))) - (96 * V(E-1))) + (50 * V(E))))",
      X(147), Y(165), Z(187), X(215), Y(228), Z(245)),
    R("((12 * (D2(B+1) * (h)^2)) + (V(B+4) - ((((11 * V(B)) - (20 * V(B+1))) + (6 * V(B+2))) + (4 * V(B+3)))))",
      X(151), Y(169), Z(191), X(216), Y(229), Z(246)),
    R("((12 * (D2(n) * (h)^2)) + (V(n+2) - ((((16 * V(n-1)) - V(n-2)) - (30 * V(n))) + (16 * V(n+1)))))",
      X(152), Y(170), Z(192)),
    R("((12 * (D2(E-1) * (h)^2)) - (((((4 * V(E-3)) - V(E-4)) + (6 * V(E-2))) - (20 * V(E-1))) + (11 * V(E))))",
      X(153), Y(171), Z(193)),
    R("(I(b+1) - (0.001388888888888889 * (h * (((((251 * V(b)) + (646 * V(b+1))) - (264 * V(b+2))) + (106 * V(b+3))) - (19 * V(b+4))))))",
      X(155), Y(173), Z(195), X(220), Y(233), Z(250)),
    R("(I(b+2) - (0.001388888888888889 * (h * (((((-19 * V(b)) + (346 * V(b+1))) + (456 * V(b+2))) - (74 * V(b+3))) + (11 * V(b+4))))))",
      X(156), Y(174), Z(196), X(221), Y(234), Z(251)),
    R("(I(b+3) - (0.001388888888888889 * (h * (((((11 * V(b)) - (74 * V(b+1))) + (456 * V(b+2))) + (346 * V(b+3))) - (19 * V(b+4))))))",
      X(157), Y(175), Z(197), X(222), Y(235), Z(252)),
    R("(I(b+4) - (0.001388888888888889 * (h * (((((-19 * V(b)) + (106 * V(b+1))) - (264 * V(b+2))) + (646 * V(b+3))) + (251 * V(b+4))))))",
      X(158), Y(176), Z(198), X(223), Y(236), Z(253)),
    R("(T(b+1) - (0.001388888888888889 * (h * (((((251 * S(b)) + (646 * S(b+1))) - (264 * S(b+2))) + (106 * S(b+3))) - (19 * S(b+4))))))",
      Y(177, kIdxdy, kIdx), Z(199, kIdxdz, kIdx), Z(203, kIdydz, kIdy), Z(207, kIdxdydz, kIdxdy),
      Y(237, kIdxdy, kIdx), Z(254, kIdxdz, kIdx), Z(258, kIdydz, kIdy), Z(262, kIdxdydz, kIdxdy)),
    R("(T(b+2) - (0.001388888888888889 * (h * (((((-19 * S(b)) + (346 * S(b+1))) + (456 * S(b+2))) - (74 * S(b+3))) + (11 * S(b+4))))))",
      Y(178, kIdxdy, kIdx), Z(200, kIdxdz, kIdx), Z(204, kIdydz, kIdy), Z(208, kIdxdydz, kIdxdy),
      Y(238, kIdxdy, kIdx), Z(255, kIdxdz, kIdx), Z(259, kIdydz, kIdy), Z(263, kIdxdydz, kIdxdy)),
    R("(T(b+3) - (0.001388888888888889 * (h * (((((11 * S(b)) - (74 * S(b+1))) + (456 * S(b+2))) + (346 * S(b+3))) - (19 * S(b+4))))))",
      Y(179, kIdxdy, kIdx), Z(201, kIdxdz, kIdx), Z(205, kIdydz, kIdy), Z(209, kIdxdydz, kIdxdy),
      Y(239, kIdxdy, kIdx), Z(256, kIdxdz, kIdx), Z(260, kIdydz, kIdy), Z(264, kIdxdydz, kIdxdy)),
    R("(T(b+4) - (0.001388888888888889 * (h * (((((-19 * S(b)) + (106 * S(b+1))) - (264 * S(b+2))) + (646 * S(b+3))) + (251 * S(b+4))))))",
      Y(180, kIdxdy, kIdx), Z(202, kIdxdz, kIdx), Z(206, kIdydz, kIdy), Z(210, kIdxdydz, kIdxdy),
      Y(240, kIdxdy, kIdx), Z(257, kIdxdz, kIdx), Z(261, kIdydz, kIdy), Z(265, kIdxdydz, kIdxdy)),
    // "UBFD4"
    R("((24 * (D(B+2) * h)) + ((2 * V(B+4)) - (((2 * V(B)) - (16 * V(B+1))) + (16 * V(B+3)))))",
      X(213), Y(226), Z(243)),
    R("((24 * (D(n) * h)) - (((((-2 * V(n-3)) + (12 * V(n-2))) - (36 * V(n-1))) + (20 * V(n))) + (6 * V(n+1))))",
      X(214), Y(227), Z(244)),
    R("((12 * (D2(B+2) * (h)^2)) + (V(B+4) - ((((16 * V(B+1)) - V(B)) - (30 * V(B+2))) + (16 * V(B+3)))))",
      X(217), Y(230), Z(247)),
    R("((12 * (D2(n) * (h)^2)) - (((((4 * V(n-2)) - V(n-3)) + (6 * V(n-1))) - (20 * V(n))) + (11 * V(n+1))))",
      X(218), Y(231), Z(248)),
    // "OCFE2"
    R("((D(B) * h) + (V(B+2) - ((-3.0 * V(B)) + (4.0 * V(B+1)))))",
      X(266), Y(276), Z(288)),
    R("((D(E) * h) - (((3.0 * V(E)) - (4.0 * V(E-1))) + V(E-2)))",
      X(267), Y(277), Z(289)),
    R("((D(b+1) * h) + (V(b) - V(b+2)))",
      X(268), Y(278), Z(290)),
    R("((D(b+2) * h) - ((V(b) - (4.0 * V(b+1))) + (3.0 * V(b+2))))",
      X(269), Y(279), Z(291), X(273), Y(283)),
    R("((D(b) * h) + ((3.0 * V(b)) + (V(b+2) - (4.0 * V(b+1)))))",
      X(270), Y(280), Z(292)),
    R("((D2(b+1) * (h)^2) - (((4.0 * V(b)) - (8.0 * V(b+1))) + (4.0 * V(b+2))))",
      X(271), Y(281), Z(293)),
    R("((D(b) * h) + (V(b+2) - ((-3.0 * V(b)) + (4.0 * V(b+1)))))",
      X(272), Y(282), Z(294)),
    R("((D(b+2) * h) - (((3.0 * V(b+2)) - (4.0 * V(b+1))) + V(b)))",
      Z(295)),
    R("(I(b+1) - (h * (((0.20833 * V(b)) + (0.33333 * V(b+1))) - (0.04166 * V(b+2)))))",
      X(274), Y(284), Z(296)),
    R("(I(b+2) - (h * (((-0.04166 * V(b)) + (0.33333 * V(b+1))) + (0.20833 * V(b+2)))))",
      X(275), Y(285), Z(297)),
    R("(T(b+1) - (h * (((0.20833 * S(b)) + (0.33333 * S(b+1))) - (0.04166 * S(b+2)))))",
      Y(286, kIdxdy, kIdx), Z(298, kIdxdz, kIdx), Z(300, kIdydz, kIdy), Z(302, kIdxdydz, kIdxdy)),
    R("(T(b+2) - (h * (((-0.04166 * S(b)) + (0.33333 * S(b+1))) + (0.20833 * S(b+2)))))",
      Y(287, kIdxdy, kIdx), Z(299, kIdxdz, kIdx), Z(301, kIdydz, kIdy), Z(303, kIdxdydz, kIdxdy)),
    // "OCFE3"
    R("((D(B) * h) - ((((-7.0 * V(B)) + (8.19615 * V(B+1))) - (2.19615 * V(B+2))) + V(B+3)))",
      X(304), Y(317), Z(333)),
    R("((D(E) * h) + (V(E-3) - (((7.0 * V(E)) - (8.19615 * V(E-1))) + (2.19615 * V(E-2)))))",
      X(305), Y(318), Z(334)),
    R("((D(b+1) * h) + ((0.73205 * V(b+3)) - (((-2.73205 * V(b)) + (1.73205 * V(b+1))) + (1.73205 * V(b+2)))))",
      X(306), Y(319), Z(335)),
    R("((D(b+2) * h) - ((((0.73205 * V(b)) - (1.73205 * V(b+1))) - (1.73205 * V(b+2))) + (2.73205 * V(b+3))))",
      X(307), Y(320), Z(336)),
    R("((D(b+3) * h) - ((((2.19615 * V(b+1)) - V(b)) - (8.19615 * V(b+2))) + (7.0 * V(b+3))))",
      X(308), Y(321), Z(337), X(313), Z(342)),
    R("((D(b) * h) + ((7.0 * V(b)) - ((V(b+3) - (2.19615 * V(b+2))) + (8.19615 * V(b+1)))))",
      X(309), Y(322)),
    R("((D(b) * h) - ((((-7.0 * V(b)) + (8.19615 * V(b+1))) - (2.19615 * V(b+2))) + V(b+3)))",
      Z(338), X(312), Y(325), Z(341)),
    R("((D(b+3) * h) + (V(b) - (((7.0 * V(b+3)) - (8.19615 * V(b+2))) + (2.19615 * V(b+1)))))",
      Y(326)),
    R("((D2(b+1) * (h)^2) + ((4.3923 * V(b+3)) - (((16.3923 * V(b)) - (24.0 * V(b+1))) + (12.0 * V(b+2)))))",
      X(310), Y(323), Z(339)),
    R("((D2(b+2) * (h)^2) - ((((-4.3923 * V(b)) + (12.0 * V(b+1))) - (24.0 * V(b+2))) + (16.3923 * V(b+3))))",
      X(311), Y(324), Z(340)),
    R("(I(b+1) - (h * ((((0.08978 * V(b)) + (0.12972 * V(b+1))) - (0.01462 * V(b+2))) + (0.00645 * V(b+3)))))",
      X(314), Y(327), Z(343)),
    R("(I(b+2) - (h * ((((-0.09623 * V(b)) + (0.3849 * V(b+1))) + (0.3849 * V(b+2))) - (0.09623 * V(b+3)))))",
      X(315), Y(328), Z(344)),
    R("(I(b+3) - (h * ((((0.00645 * V(b)) - (0.01462 * V(b+1))) + (0.12972 * V(b+2))) + (0.08978 * V(b+3)))))",
      X(316), Y(329), Z(345)),
    R("(T(b+1) - (h * ((((0.08978 * S(b)) + (0.12972 * S(b+1))) - (0.01462 * S(b+2))) + (0.00645 * S(b+3)))))",
      Y(330, kIdxdy, kIdx), Z(346, kIdxdz, kIdx), Z(349, kIdydz, kIdy), Z(352, kIdxdydz, kIdxdy)),
    R("(T(b+2) - (h * ((((-0.09623 * S(b)) + (0.3849 * S(b+1))) + (0.3849 * S(b+2))) - (0.09623 * S(b+3)))))",
      Y(331, kIdxdy, kIdx), Z(347, kIdxdz, kIdx), Z(350, kIdydz, kIdy), Z(353, kIdxdydz, kIdxdy)),
    R("(T(b+3) - (h * ((((0.00645 * S(b)) - (0.01462 * S(b+1))) + (0.12972 * S(b+2))) + (0.08978 * S(b+3)))))",
      Y(332, kIdxdy, kIdx), Z(348, kIdxdz, kIdx), Z(351, kIdydz, kIdy), Z(354, kIdxdydz, kIdxdy)),
    // "OCFE4"
    R("((D(B) * h) + (V(B+4) - ((((-13.0 * V(B)) + (14.78831 * V(B+1))) - (2.66667 * V(B+2))) + (1.87836 * V(B+3)))))",
      X(355), Y(371), Z(391)),
    R("((D(E) * h) - (((((13.0 * V(E)) - (14.78831 * V(E-1))) + (2.66667 * V(E-2))) - (1.87836 * V(E-3))) + V(E-4)))",
      X(356), Y(372), Z(392)),
    R("((D(b+1) * h) - (((((-5.32379 * V(b)) + (3.87298 * V(b+1))) + (2.06559 * V(b+2))) - (1.29099 * V(b+3))) + (0.67621 * V(b+4))))",
      X(357), Y(373), Z(393)),
    R("((D(b+2) * h) + ((1.5 * V(b+4)) - (((1.5 * V(b)) - (3.22749 * V(b+1))) + (3.22749 * V(b+3)))))",
      X(358), Y(374), Z(394)),
    R("((D(b+3) * h) - (((((-0.67621 * V(b)) + (1.29099 * V(b+1))) - (2.06559 * V(b+2))) - (3.87298 * V(b+3))) + (5.32379 * V(b+4))))",
      X(359), Y(375), Z(395)),
    R("((D(b+4) * h) - ((((V(b) - (1.87836 * V(b+1))) + (2.66667 * V(b+2))) - (14.78831 * V(b+3))) + (13.0 * V(b+4))))",
      X(360), Y(376), Z(396), X(366), Y(382), Z(402)),
    R("((D(b) * h) + (V(b+4) - ((((-13.0 * V(b)) + (14.78831 * V(b+1))) - (2.66667 * V(b+2))) + (1.87836 * V(b+3)))))",
      X(361), Y(377), Z(397), X(365), Y(381), Z(401)),
    R("((D2(b+1) * (h)^2) - (((((53.2379 * V(b)) - (73.33333 * V(b+1))) + (26.66666 * V(b+2))) - (13.33333 * V(b+3))) + (6.7621 * V(b+4))))",
      X(362), Y(378), Z(398)),
    R("((D2(b+2) * (h)^2) + ((6.0 * V(b+4)) - ((((-6.0 * V(b)) + (16.66667 * V(b+1))) - (21.33334 * V(b+2))) + (16.66667 * V(b+3)))))",
      X(363), Y(379), Z(399)),
    R("((D2(b+3) * (h)^2) - (((((6.7621 * V(b)) - (13.33333 * V(b+1))) + (26.66666 * V(b+2))) - (73.33333 * V(b+3))) + (53.2379 * V(b+4))))",
      X(364), Y(380), Z(400)),
    R("(I(b+1) - (h * (((((0.04824 * V(b)) + (0.06788 * V(b+1))) - (0.00499 * V(b+2))) + (0.00333 * V(b+3))) - (0.00176 * V(b+4)))))",
      X(367), Y(383), Z(403)),
    R("(I(b+2) - (h * (((((-0.07949 * V(b)) + (0.27272 * V(b+1))) + (0.22722 * V(b+2))) - (0.06616 * V(b+3))) + (0.03301 * V(b+4)))))",
      X(368), Y(384), Z(404)),
    R("(I(b+3) - (h * (((((0.03301 * V(b)) - (0.06616 * V(b+1))) + (0.22722 * V(b+2))) + (0.27272 * V(b+3))) - (0.07949 * V(b+4)))))",
      X(369), Y(385), Z(405)),
    R("(I(b+4) - (h * (((((-0.00176 * V(b)) + (0.00333 * V(b+1))) - (0.00499 * V(b+2))) + (0.06788 * V(b+3))) + (0.04824 * V(b+4)))))",
      X(370), Y(386), Z(406)),
    R("(T(b+1) - (h * (((((0.04824 * S(b)) + (0.06788 * S(b+1))) - (0.00499 * S(b+2))) + (0.00333 * S(b+3))) - (0.00176 * S(b+4)))))",
      Y(387, kIdxdy, kIdx), Z(407, kIdxdz, kIdx), Z(411, kIdydz, kIdy), Z(415, kIdxdydz, kIdxdy)),
    R("(T(b+2) - (h * (((((-0.07949 * S(b)) + (0.27272 * S(b+1))) + (0.22722 * S(b+2))) - (0.06616 * S(b+3))) + (0.03301 * S(b+4)))))",
      Y(388, kIdxdy, kIdx), Z(408, kIdxdz, kIdx), Z(412, kIdydz, kIdy), Z(416, kIdxdydz, kIdxdy)),
    R("(T(b+3) - (h * (((((0.03301 * S(b)) - (0.06616 * S(b+1))) + (0.22722 * S(b+2))) + (0.27272 * S(b+3))) - (0.07949 * S(b+4)))))",
      Y(389, kIdxdy, kIdx), Z(409, kIdxdz, kIdx), Z(413, kIdydz, kIdy), Z(417, kIdxdydz, kIdxdy)),
    R("(T(b+4) - (h * (((((-0.00176 * S(b)) + (0.00333 * S(b+1))) - (0.00499 * S(b+2))) + (0.06788 * S(b+3))) + (0.04824 * S(b+4)))))",
      Y(390, kIdxdy, kIdx), Z(410, kIdxdz, kIdx), Z(414, kIdydz, kIdy), Z(418, kIdxdydz, kIdxdy)),
};

// The blocks in catalogue order: the integral start equations (one block per template axis,
// each under its integral's test), then each method's x, y and z blocks.
inline constexpr zq::dist::BlockText kBlocks[] = {
    {nullptr, kAxisX, 1, R"~(
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS or "idxdz" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS:
        j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn1)~"},
    {nullptr, kAxisY, 2, R"~(
      if "idy" ∈ INTEGRALS or "idydz" ∈ INTEGRALS: i ∈ [0 : EX] → k ∈ [0 : EZ] → ZQ_Eqn2)~"},
    {nullptr, kAxisZ, 3, R"~(if "idz" ∈ INTEGRALS: i ∈ [0 : EX] → j ∈ [0 : EY] → ZQ_Eqn3)~"},
    {nullptr, kAxisX, 4, R"~(if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn4)~"},
    {nullptr, kAxisY, 4, R"~(if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: i ∈ [1 : EX] → k ∈ [0 : EZ] → ZQ_Eqn5)~"},
    {nullptr, kAxisX, 5, R"~(if "idxdz" ∈ INTEGRALS: j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn6)~"},
    {nullptr, kAxisZ, 5, R"~(if "idxdz" ∈ INTEGRALS: i ∈ [1 : EX] → j ∈ [0 : EY] → ZQ_Eqn7)~"},
    {nullptr, kAxisY, 6, R"~(if "idydz" ∈ INTEGRALS: i ∈ [0 : EX] → k ∈ [0 : EZ] → ZQ_Eqn8)~"},
    {nullptr, kAxisZ, 6, R"~(if "idydz" ∈ INTEGRALS: i ∈ [0 : EX] → j ∈ [1 : EY] → ZQ_Eqn9)~"},
    {nullptr, kAxisX, 7, R"~(if "idxdydz" ∈ INTEGRALS: j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn10)~"},
    {nullptr, kAxisY, 7, R"~(if "idxdydz" ∈ INTEGRALS: i ∈ [1 : EX] → k ∈ [0 : EZ] → ZQ_Eqn11)~"},
    {nullptr, kAxisZ, 7, R"~(if "idxdydz" ∈ INTEGRALS: i ∈ [1 : EX] → j ∈ [1 : EY] → ZQ_Eqn12)~"},
    {"BFD1", kAxisX, 8, R"~(
      if HOXDU > 0: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn13 ; i ∈ [B+1 : E] → ZQ_Eqn14 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( k ∈ {0} ∪ IZ ∪ {EZ} → j ∈ {0} ∪ IY ∪ {EY} → i ∈ [B+1 : E-1] → ZQ_Eqn15 ; if s ≠ 1: k ∈ [0 : EZ] → j ∈ [0 : EY] → ZQ_Eqn16 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS or "idxdz" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → i ∈ [B : E-1] → ZQ_Eqn17)~"},
    {"BFD1", kAxisY, 9, R"~(
      if HOYDU > 0: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn18 ; j ∈ [B+1 : E] → ZQ_Eqn19 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → k ∈ {0} ∪ IZ ∪ {EZ} → j ∈ [B+1 : E-1] → ZQ_Eqn20 ; if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn21 ) ;
      if "idy" ∈ INTEGRALS or "idydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → j ∈ [B : E-1] → ZQ_Eqn22 ;
      if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [1 : EX] → s ∈ [1 : NS] → j ∈ [B : E-1] → ZQ_Eqn23)~"},
    {"BFD1", kAxisZ, 10, R"~(
      if HOZDU > 0: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn24 ; k ∈ [B+1 : E] → ZQ_Eqn25 ) ;
      if HOZDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → k ∈ [B+1 : E-1] → ZQ_Eqn26 ; if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn27 ) ;
      if "idz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → k ∈ [B : E-1] → ZQ_Eqn28 ;
      if "idxdz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → k ∈ [B : E-1] → ZQ_Eqn29 ;
      if "idydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → k ∈ [B : E-1] → ZQ_Eqn30 ;
      if "idxdydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → k ∈ [B : E-1] → ZQ_Eqn31)~"},
    {"BFD2", kAxisX, 11, R"~(
      if HOXDU > 0: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn32 ; ZQ_Eqn33 ; i ∈ [B+2 : E] → ZQ_Eqn34 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → k ∈ {0} ∪ IZ ∪ {EZ} → i ∈ [B+1 : E-1] → ZQ_Eqn35 ; if s ≠ 1: j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn36 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS or "idxdz" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn37 ; ZQ_Eqn38 ))~"},
    {"BFD2", kAxisY, 12, R"~(
      if HOYDU > 0: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn39 ; ZQ_Eqn40 ; j ∈ [B+2 : E] → ZQ_Eqn41 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → k ∈ {0} ∪ IZ ∪ {EZ} → j ∈ [B+1 : E-1] → ZQ_Eqn42 ; if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn43 ) ;
      if "idy" ∈ INTEGRALS or "idydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn44 ; ZQ_Eqn45 ) ;
      if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn46 ; ZQ_Eqn47 ))~"},
    {"BFD2", kAxisZ, 13, R"~(
      if HOZDU > 0: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn48 ; ZQ_Eqn49 ; k ∈ [B+2 : E] → ZQ_Eqn50 ) ;
      if HOZDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → k ∈ [B+1 : E-1] → ZQ_Eqn51 ; if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn52 ) ;
      if "idz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn53 ; ZQ_Eqn54 ) ;
      if "idxdz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn55 ; ZQ_Eqn56 ) ;
      if "idydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn57 ; ZQ_Eqn58 ) ;
      if "idxdydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn59 ; ZQ_Eqn60 ))~"},
    {"FFD1", kAxisX, 14, R"~(
      if HOXDU > 0: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → ( i ∈ [B : E-1] → ZQ_Eqn61 ; if s = NS: ZQ_Eqn62 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( k ∈ {0} ∪ IZ ∪ {EZ} → j ∈ {0} ∪ IY ∪ {EY} → i ∈ [B+1 : E-1] → ZQ_Eqn63 ; if s ≠ NS: k ∈ [0 : EZ] → j ∈ [0 : EY] → ZQ_Eqn64 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS or "idxdz" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → i ∈ [B : E-1] → ZQ_Eqn65)~"},
    {"FFD1", kAxisY, 15, R"~(
      if HOYDU > 0: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → ( j ∈ [B : E-1] → ZQ_Eqn66 ; if s = NS: ZQ_Eqn67 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → k ∈ {0} ∪ IZ ∪ {EZ} → j ∈ [B+1 : E-1] → ZQ_Eqn68 ; if s ≠ NS: i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn69 ) ;
      if "idy" ∈ INTEGRALS or "idydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → j ∈ [B : E-1] → ZQ_Eqn70 ;
      if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [1 : EX] → s ∈ [1 : NS] → j ∈ [B : E-1] → ZQ_Eqn71)~"},
    {"FFD1", kAxisZ, 16, R"~(
      if HOZDU > 0: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → ( k ∈ [B : E-1] → ZQ_Eqn72 ; if s = NS: ZQ_Eqn73 ) ;
      if HOZDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → k ∈ [B+1 : E-1] → ZQ_Eqn74 ; if s ≠ NS: i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn75 ) ;
      if "idz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → k ∈ [B : E-1] → ZQ_Eqn76 ;
      if "idxdz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → k ∈ [B : E-1] → ZQ_Eqn77 ;
      if "idydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → k ∈ [B : E-1] → ZQ_Eqn78 ;
      if "idxdydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → k ∈ [B : E-1] → ZQ_Eqn79)~"},
    {"FFD2", kAxisX, 17, R"~(
      if HOXDU > 0: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → ( i ∈ [B : E-2] → ZQ_Eqn80 ; ZQ_Eqn81 ; if s = NS: ZQ_Eqn82 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → k ∈ {0} ∪ IZ ∪ {EZ} → i ∈ [B+1 : E-1] → ZQ_Eqn83 ; if s ≠ NS: j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn84 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS or "idxdz" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn85 ; ZQ_Eqn86 ))~"},
    {"FFD2", kAxisY, 18, R"~(
      if HOYDU > 0: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → ( j ∈ [B : E-2] → ZQ_Eqn87 ; ZQ_Eqn88 ; if s = NS: ZQ_Eqn89 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → k ∈ {0} ∪ IZ ∪ {EZ} → j ∈ [B+1 : E-1] → ZQ_Eqn90 ; if s ≠ NS: i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn91 ) ;
      if "idy" ∈ INTEGRALS or "idydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn92 ; ZQ_Eqn93 ) ;
      if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn94 ; ZQ_Eqn95 ))~"},
    {"FFD2", kAxisZ, 19, R"~(
      if HOZDU > 0: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → ( k ∈ [B : E-2] → ZQ_Eqn96 ; ZQ_Eqn97 ; if s = NS: ZQ_Eqn98 ) ;
      if HOZDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → k ∈ [B+1 : E-1] → ZQ_Eqn99 ; if s ≠ NS: i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn100 ) ;
      if "idz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn101 ; ZQ_Eqn102 ) ;
      if "idxdz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn103 ; ZQ_Eqn104 ) ;
      if "idydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn105 ; ZQ_Eqn106 ) ;
      if "idxdydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn107 ; ZQ_Eqn108 ))~"},
    {"CFD2", kAxisX, 20, R"~(
      if HOXDU > 0: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn109 ; i ∈ [B+1 : E-1] → ZQ_Eqn110 ; if s = NS or HOXDU > 1: ZQ_Eqn111 else ZQ_Eqn112 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → k ∈ {0} ∪ IZ ∪ {EZ} → i ∈ [B+1 : E-1] → ZQ_Eqn113 ; if s ≠ 1: j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn114 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS or "idxdz" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn115 ; ZQ_Eqn116 ))~"},
    {"CFD2", kAxisY, 21, R"~(
      if HOYDU > 0: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn117 ; j ∈ [B+1 : E-1] → ZQ_Eqn118 ; if s = NS or HOYDU > 1: ZQ_Eqn119 else ZQ_Eqn120 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → k ∈ {0} ∪ IZ ∪ {EZ} → j ∈ [B+1 : E-1] → ZQ_Eqn121 ; if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn122 ) ;
      if "idy" ∈ INTEGRALS or "idydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn123 ; ZQ_Eqn124 ) ;
      if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn125 ; ZQ_Eqn126 ))~"},
    {"CFD2", kAxisZ, 22, R"~(
      if HOZDU > 0: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn127 ; k ∈ [B+1 : E-1] → ZQ_Eqn128 ; if s = NS or HOZDU > 1: ZQ_Eqn129 else ZQ_Eqn130 ) ;
      if HOZDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → k ∈ [B+1 : E-1] → ZQ_Eqn131 ; if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn132 ) ;
      if "idz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn133 ; ZQ_Eqn134 ) ;
      if "idxdz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn135 ; ZQ_Eqn136 ) ;
      if "idydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn137 ; ZQ_Eqn138 ) ;
      if "idxdydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn139 ; ZQ_Eqn140 ))~"},
    {"CFD4", kAxisX, 23, R"~(
      if HOXDU > 0: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → (
        if s = 1 or HOXDU > 1: ( if s = 1: ZQ_Eqn141 ; ZQ_Eqn142 ) else if h(s-1) ≠ h: ZQ_Eqn143 else ZQ_Eqn144 ;
        i ∈ [B+2 : E-2] → ZQ_Eqn145 ;
        if s = NS or HOXDU > 1: ( ZQ_Eqn146 ; ZQ_Eqn147 ) else if h(s+1) ≠ h: ( ZQ_Eqn148 ; ZQ_Eqn149 ) else i ∈ [E-1 : E] → ZQ_Eqn150 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → k ∈ {0} ∪ IZ ∪ {EZ} → ( ZQ_Eqn151 ; i ∈ [B+2 : E-2] → ZQ_Eqn152 ; ZQ_Eqn153 ) ; if s ≠ 1: j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn154 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS or "idxdz" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn155 ; ZQ_Eqn156 ; ZQ_Eqn157 ; ZQ_Eqn158 ))~"},
    {"CFD4", kAxisY, 24, R"~(
      if HOYDU > 0: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → (
        if s = 1 or HOYDU > 1: ( if s = 1: ZQ_Eqn159 ; ZQ_Eqn160 ) else if h(s-1) ≠ h: ZQ_Eqn161 else ZQ_Eqn162 ;
        j ∈ [B+2 : E-2] → ZQ_Eqn163 ;
        if s = NS or HOYDU > 1: ( ZQ_Eqn164 ; ZQ_Eqn165 ) else if h(s+1) ≠ h: ( ZQ_Eqn166 ; ZQ_Eqn167 ) else j ∈ [E-1 : E] → ZQ_Eqn168 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → k ∈ {0} ∪ IZ ∪ {EZ} → ( ZQ_Eqn169 ; j ∈ [B+2 : E-2] → ZQ_Eqn170 ; ZQ_Eqn171 ) ; if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn172 ) ;
      if "idy" ∈ INTEGRALS or "idydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn173 ; ZQ_Eqn174 ; ZQ_Eqn175 ; ZQ_Eqn176 ) ;
      if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn177 ; ZQ_Eqn178 ; ZQ_Eqn179 ; ZQ_Eqn180 ))~"},
    {"CFD4", kAxisZ, 25, R"~(
      if HOZDU > 0: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → (
        if s = 1 or HOZDU > 1: ( if s = 1: ZQ_Eqn181 ; ZQ_Eqn182 ) else if h(s-1) ≠ h: ZQ_Eqn183 else ZQ_Eqn184 ;
        k ∈ [B+2 : E-2] → ZQ_Eqn185 ;
        if s = NS or HOZDU > 1: ( ZQ_Eqn186 ; ZQ_Eqn187 ) else if h(s+1) ≠ h: ( ZQ_Eqn188 ; ZQ_Eqn189 ) else k ∈ [E-1 : E] → ZQ_Eqn190 ) ;
      if HOZDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ( ZQ_Eqn191 ; k ∈ [B+2 : E-2] → ZQ_Eqn192 ; ZQ_Eqn193 ) ; if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn194 ) ;
      if "idz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn195 ; ZQ_Eqn196 ; ZQ_Eqn197 ; ZQ_Eqn198 ) ;
      if "idxdz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn199 ; ZQ_Eqn200 ; ZQ_Eqn201 ; ZQ_Eqn202 ) ;
      if "idydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn203 ; ZQ_Eqn204 ; ZQ_Eqn205 ; ZQ_Eqn206 ) ;
      if "idxdydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn207 ; ZQ_Eqn208 ; ZQ_Eqn209 ; ZQ_Eqn210 ))~"},
    {"UBFD4", kAxisX, 26, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → k ∈ [0 : EZ] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn211 ; ZQ_Eqn212 ; ZQ_Eqn213 ; i ∈ [B+3 : E-1] → ZQ_Eqn214 ; ZQ_Eqn215 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( j ∈ {0} ∪ IY ∪ {EY} → k ∈ {0} ∪ IZ ∪ {EZ} → ( ZQ_Eqn216 ; ZQ_Eqn217 ; i ∈ [B+3 : E-1] → ZQ_Eqn218 ) ; if s ≠ 1: j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn219 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS or "idxdz" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn220 ; ZQ_Eqn221 ; ZQ_Eqn222 ; ZQ_Eqn223 ))~"},
    {"UBFD4", kAxisY, 27, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → k ∈ [0 : EZ] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn224 ; ZQ_Eqn225 ; ZQ_Eqn226 ; j ∈ [B+3 : E-1] → ZQ_Eqn227 ; ZQ_Eqn228 ) ;
      if HOYDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → k ∈ {0} ∪ IZ ∪ {EZ} → ( ZQ_Eqn229 ; ZQ_Eqn230 ; j ∈ [B+3 : E-1] → ZQ_Eqn231 ) ; if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn232 ) ;
      if "idy" ∈ INTEGRALS or "idydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn233 ; ZQ_Eqn234 ; ZQ_Eqn235 ; ZQ_Eqn236 ) ;
      if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn237 ; ZQ_Eqn238 ; ZQ_Eqn239 ; ZQ_Eqn240 ))~"},
    {"UBFD4", kAxisZ, 28, R"~(
      if HOZDU > 0: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn241 ; ZQ_Eqn242 ; ZQ_Eqn243 ; k ∈ [B+3 : E-1] → ZQ_Eqn244 ; ZQ_Eqn245 ) ;
      if HOZDU > 1: s ∈ [1 : NS] → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ( ZQ_Eqn246 ; ZQ_Eqn247 ; k ∈ [B+3 : E-1] → ZQ_Eqn248 ) ; if s ≠ 1: i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn249 ) ;
      if "idz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn250 ; ZQ_Eqn251 ; ZQ_Eqn252 ; ZQ_Eqn253 ) ;
      if "idxdz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn254 ; ZQ_Eqn255 ; ZQ_Eqn256 ; ZQ_Eqn257 ) ;
      if "idydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn258 ; ZQ_Eqn259 ; ZQ_Eqn260 ; ZQ_Eqn261 ) ;
      if "idxdydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn262 ; ZQ_Eqn263 ; ZQ_Eqn264 ; ZQ_Eqn265 ))~"},
    // Collocation: element-boundary slope equations whenever the axis's HOD is 2 or more, and the
    // Forward one at every element end but the domain's last node, internal section junctions
    // included, so that Forward gives each element boundary its second slope equation as
    // Backward does.
    {"OCFE2", kAxisX, 29, R"~(
      if HOXDU > 0: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → ( if s = 1 and EBC = "Backward": ZQ_Eqn266 else if s = NS and EBC = "Forward": ZQ_Eqn267 ; e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn268 ; if EBC = "Backward": ZQ_Eqn269 else ZQ_Eqn270 ) ) ;
      if HOXDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( j ∈ {0} ∪ IY ∪ {EY} → k ∈ {0} ∪ IZ ∪ {EZ} → ZQ_Eqn271 ;
        if HOXD ≥ 2 and EBC = "Backward" and b ≠ 0: j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn272
        else if HOXD ≥ 2 and EBC = "Forward" and (b + 2 ≠ E or s ≠ NS): j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn273 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS or "idxdz" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn274 ; ZQ_Eqn275 ))~"},
    {"OCFE2", kAxisY, 30, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → k ∈ [0 : EZ] → s ∈ [1 : NS] → ( if s = 1 and EBC = "Backward": ZQ_Eqn276 else if s = NS and EBC = "Forward": ZQ_Eqn277 ; e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn278 ; if EBC = "Backward": ZQ_Eqn279 else ZQ_Eqn280 ) ) ;
      if HOYDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( i ∈ {0} ∪ IX ∪ {EX} → k ∈ {0} ∪ IZ ∪ {EZ} → ZQ_Eqn281 ;
        if HOYD ≥ 2 and EBC = "Backward" and b ≠ 0: i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn282
        else if HOYD ≥ 2 and EBC = "Forward" and (b + 2 ≠ E or s ≠ NS): i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn283 ) ;
      if "idy" ∈ INTEGRALS or "idydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn284 ; ZQ_Eqn285 ) ;
      if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn286 ; ZQ_Eqn287 ))~"},
    {"OCFE2", kAxisZ, 31, R"~(
      if HOZDU > 0: i ∈ [0 : EX] → j ∈ [0 : EY] → s ∈ [1 : NS] → ( if s = 1 and EBC = "Backward": ZQ_Eqn288 else if s = NS and EBC = "Forward": ZQ_Eqn289 ; e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn290 ; if EBC = "Backward": ZQ_Eqn291 else ZQ_Eqn292 ) ) ;
      if HOZDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn293 ;
        if HOZD ≥ 2 and EBC = "Backward" and b ≠ 0: i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn294
        else if HOZD ≥ 2 and EBC = "Forward" and (b + 2 ≠ E or s ≠ NS): i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn295 ) ;
      if "idz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn296 ; ZQ_Eqn297 ) ;
      if "idxdz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn298 ; ZQ_Eqn299 ) ;
      if "idydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn300 ; ZQ_Eqn301 ) ;
      if "idxdydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn302 ; ZQ_Eqn303 ))~"},
    {"OCFE3", kAxisX, 32, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → k ∈ [0 : EZ] → s ∈ [1 : NS] → ( if s = 1 and EBC = "Backward": ZQ_Eqn304 else if s = NS and EBC = "Forward": ZQ_Eqn305 ; e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn306 ; ZQ_Eqn307 ; if EBC = "Backward": ZQ_Eqn308 else ZQ_Eqn309 ) ) ;
      if HOXDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( j ∈ {0} ∪ IY ∪ {EY} → k ∈ {0} ∪ IZ ∪ {EZ} → ( ZQ_Eqn310 ; ZQ_Eqn311 ) ;
        if HOXD ≥ 2 and EBC = "Backward" and b ≠ 0: j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn312
        else if HOXD ≥ 2 and EBC = "Forward" and (b + 3 ≠ E or s ≠ NS): j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn313 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS or "idxdz" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn314 ; ZQ_Eqn315 ; ZQ_Eqn316 ))~"},
    {"OCFE3", kAxisY, 33, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → k ∈ [0 : EZ] → s ∈ [1 : NS] → ( if s = 1 and EBC = "Backward": ZQ_Eqn317 else if s = NS and EBC = "Forward": ZQ_Eqn318 ; e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn319 ; ZQ_Eqn320 ; if EBC = "Backward": ZQ_Eqn321 else ZQ_Eqn322 ) ) ;
      if HOYDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( i ∈ {0} ∪ IX ∪ {EX} → k ∈ {0} ∪ IZ ∪ {EZ} → ( ZQ_Eqn323 ; ZQ_Eqn324 ) ;
        if HOYD ≥ 2 and EBC = "Backward" and b ≠ 0: i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn325
        else if HOYD ≥ 2 and EBC = "Forward" and (b + 3 ≠ E or s ≠ NS): i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn326 ) ;
      if "idy" ∈ INTEGRALS or "idydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn327 ; ZQ_Eqn328 ; ZQ_Eqn329 ) ;
      if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn330 ; ZQ_Eqn331 ; ZQ_Eqn332 ))~"},
    {"OCFE3", kAxisZ, 34, R"~(
      if HOZDU > 0: i ∈ [0 : EX] → j ∈ [0 : EY] → s ∈ [1 : NS] → ( if s = 1 and EBC = "Backward": ZQ_Eqn333 else if s = NS and EBC = "Forward": ZQ_Eqn334 ; e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn335 ; ZQ_Eqn336 ; if EBC = "Backward": ZQ_Eqn337 else ZQ_Eqn338 ) ) ;
      if HOZDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ( ZQ_Eqn339 ; ZQ_Eqn340 ) ;
        if HOZD ≥ 2 and EBC = "Backward" and b ≠ 0: i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn341
        else if HOZD ≥ 2 and EBC = "Forward" and (b + 3 ≠ E or s ≠ NS): i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn342 ) ;
      if "idz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn343 ; ZQ_Eqn344 ; ZQ_Eqn345 ) ;
      if "idxdz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn346 ; ZQ_Eqn347 ; ZQ_Eqn348 ) ;
      if "idydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn349 ; ZQ_Eqn350 ; ZQ_Eqn351 ) ;
      if "idxdydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn352 ; ZQ_Eqn353 ; ZQ_Eqn354 ))~"},
    {"OCFE4", kAxisX, 35, R"~(
      if HOXDU > 0: j ∈ [0 : EY] → k ∈ [0 : EZ] → s ∈ [1 : NS] → ( if s = 1 and EBC = "Backward": ZQ_Eqn355 else if s = NS and EBC = "Forward": ZQ_Eqn356 ; e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn357 ; ZQ_Eqn358 ; ZQ_Eqn359 ; if EBC = "Backward": ZQ_Eqn360 else ZQ_Eqn361 ) ) ;
      if HOXDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( j ∈ {0} ∪ IY ∪ {EY} → k ∈ {0} ∪ IZ ∪ {EZ} → ( ZQ_Eqn362 ; ZQ_Eqn363 ; ZQ_Eqn364 ) ;
        if HOXD ≥ 2 and EBC = "Backward" and b ≠ 0: j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn365
        else if HOXD ≥ 2 and EBC = "Forward" and (b + 4 ≠ E or s ≠ NS): j ∈ [0 : EY] → k ∈ [0 : EZ] → ZQ_Eqn366 ) ;
      if "idx" ∈ INTEGRALS or "idxdy" ∈ INTEGRALS or "idxdz" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → j ∈ [0 : EY] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn367 ; ZQ_Eqn368 ; ZQ_Eqn369 ; ZQ_Eqn370 ))~"},
    {"OCFE4", kAxisY, 36, R"~(
      if HOYDU > 0: i ∈ [0 : EX] → k ∈ [0 : EZ] → s ∈ [1 : NS] → ( if s = 1 and EBC = "Backward": ZQ_Eqn371 else if s = NS and EBC = "Forward": ZQ_Eqn372 ; e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn373 ; ZQ_Eqn374 ; ZQ_Eqn375 ; if EBC = "Backward": ZQ_Eqn376 else ZQ_Eqn377 ) ) ;
      if HOYDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( i ∈ {0} ∪ IX ∪ {EX} → k ∈ {0} ∪ IZ ∪ {EZ} → ( ZQ_Eqn378 ; ZQ_Eqn379 ; ZQ_Eqn380 ) ;
        if HOYD ≥ 2 and EBC = "Backward" and b ≠ 0: i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn381
        else if HOYD ≥ 2 and EBC = "Forward" and (b + 4 ≠ E or s ≠ NS): i ∈ {0} ∪ IX ∪ {EX} → k ∈ [0 : EZ] → ZQ_Eqn382 ) ;
      if "idy" ∈ INTEGRALS or "idydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn383 ; ZQ_Eqn384 ; ZQ_Eqn385 ; ZQ_Eqn386 ) ;
      if "idxdy" ∈ INTEGRALS or "idxdydz" ∈ INTEGRALS: k ∈ [0 : EZ] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn387 ; ZQ_Eqn388 ; ZQ_Eqn389 ; ZQ_Eqn390 ))~"},
    {"OCFE4", kAxisZ, 37, R"~(
      if HOZDU > 0: i ∈ [0 : EX] → j ∈ [0 : EY] → s ∈ [1 : NS] → ( if s = 1 and EBC = "Backward": ZQ_Eqn391 else if s = NS and EBC = "Forward": ZQ_Eqn392 ; e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn393 ; ZQ_Eqn394 ; ZQ_Eqn395 ; if EBC = "Backward": ZQ_Eqn396 else ZQ_Eqn397 ) ) ;
      if HOZDU > 1: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ( ZQ_Eqn398 ; ZQ_Eqn399 ; ZQ_Eqn400 ) ;
        if HOZD ≥ 2 and EBC = "Backward" and b ≠ 0: i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn401
        else if HOZD ≥ 2 and EBC = "Forward" and (b + 4 ≠ E or s ≠ NS): i ∈ {0} ∪ IX ∪ {EX} → j ∈ {0} ∪ IY ∪ {EY} → ZQ_Eqn402 ) ;
      if "idz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn403 ; ZQ_Eqn404 ; ZQ_Eqn405 ; ZQ_Eqn406 ) ;
      if "idxdz" ∈ INTEGRALS: j ∈ [0 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn407 ; ZQ_Eqn408 ; ZQ_Eqn409 ; ZQ_Eqn410 ) ;
      if "idydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [0 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn411 ; ZQ_Eqn412 ; ZQ_Eqn413 ; ZQ_Eqn414 ) ;
      if "idxdydz" ∈ INTEGRALS: j ∈ [1 : EY] → i ∈ [1 : EX] → s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e-1) × (P+1)} → ( ZQ_Eqn415 ; ZQ_Eqn416 ; ZQ_Eqn417 ; ZQ_Eqn418 ))~"},
};

// kCatalogue is built as a compile-time constant from the rows, the blocks, the Arrays layout and
// the template count, so all four must agree: each ZQ_EqnN in a block's loop program is the
// template numbered N in some row. Group numbers follow 8 + 3m + a; CFD4 is the sixth method (m =
// 5), so its z block is 8 + 15 + 2 = 25, as its entry reads. Editing a residual in kRows changes
// every template that sends it; the second-difference row alone is sent by fifteen templates
// across BFD1, BFD2, FFD1, FFD2 and CFD2.
inline constexpr auto kCatalogue = zq::dist::MakeCatalogue<Arrays, kTemplateCount>(kRows, kBlocks);

}  // namespace zq::d3
