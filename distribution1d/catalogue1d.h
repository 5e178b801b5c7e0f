// The equation catalogue of the one-dimensional distribution: its 102 templates as residual rows
// and the loop program of each block, in the notation of distribution/catalogue.h.
//
// Names in the residuals: V, D, D2, I are VALUE, DDX, D2DX2 and IDX; h is ELEMENTLENGTH of section
// s and h(s+1) that of the next section. Keys: n (the node loop i), B and E (first and last node
// of section s), b (element start).
#pragma once

#include <cstdint>

#include "distribution/catalogue.h"

namespace zq::d1 {

// The arrays of the distribution, by the id its terms carry.
enum Array : std::uint8_t { kValue, kDdx, kD2dx2, kIdx, kArrayCount };

struct Arrays {
  // One axis: every block below walks kAxisX, and HostContext's tables are ElementTable<1> to
  // match.
  static constexpr int kDims = 1;
  // The axis argument is ignored: with only x there is one array per role, so the same id comes
  // back for any axis.
  static constexpr int Role(int role, int /*axis*/) {
    switch (role) {
      // V terms resolve through VALUE, the one array that ValueArray can hand to HostContext as
      // null.
      case zq::dist::kRoleV: return kValue;
      // D terms, e.g. the backward row D(n)*h + V(n-1) - V(n), which makes D(n) = (V(n) - V(n-1))
      // / h; with h = 0.5, V(n-1) = 1 and V(n) = 2 it gives D(n) = 2.
      case zq::dist::kRoleD: return kDdx;
      // D2 terms, e.g. D2(n)*h^2 - (V(n-1) - 2V(n) + V(n+1)); with h = 0.5 and V = 1, 2, 4 the
      // bracket is 1, so D2(n) = 1 / 0.25 = 4.
      case zq::dist::kRoleD2: return kD2dx2;
      case zq::dist::kRoleI: return kIdx;
    }
    // Any other role has no array here and gets -1.
    return -1;
  }
};

// Counts templates, not rows. One row may serve several templates, as the central D2 row serves 4,
// 10, 16, 22 and 30, so kRows has fewer entries than this. The X numbers in kRows and the ZQ_EqnN
// names in kBlocks both run from 1 to this count.
inline constexpr int kTemplateCount = 102;

using zq::dist::R;
using zq::dist::X;

// Every residual once, with the templates that send it, all along x.
inline constexpr zq::dist::Row kRows[] = {
    // integral start
    R("unary(I(0))", X(1)),
    // "BFD1"
    R("((D(B) * h) + (V(B) - V(B+1)))", X(2), X(5)),
    R("((D(n) * h) + (V(n-1) - V(n)))", X(3)),
    R("((D2(n) * (h)^2) - ((V(n-1) - (2 * V(n))) + V(n+1)))", X(4), X(10), X(16), X(22), X(30)),
    R("(I(n+1) - (h * ((0.5 * V(n)) + (0.5 * V(n+1)))))", X(6), X(18)),
    // "BFD2"
    R("((2 * (D(B) * h)) + (V(B+2) - ((-3 * V(B)) + (4 * V(B+1)))))", X(7), X(11), X(26), X(31)),
    R("((2 * (D(B+1) * h)) + (V(B) - V(B+2)))", X(8), X(36)),
    R("((2 * (D(n) * h)) - ((V(n-2) - (4 * V(n-1))) + (3 * V(n))))", X(9)),
    R("((I(b+1) / (0.08333333333333333 * h)) + (V(b+2) - ((5 * V(b)) + (8 * V(b+1)))))", X(12), X(24), X(32)),
    R("((I(b+2) / (0.08333333333333333 * h)) - (((8 * V(b+1)) - V(b)) + (5 * V(b+2))))", X(13), X(25), X(33)),
    // "FFD1"
    R("((D(n) * h) + (V(n) - V(n+1)))", X(14)),
    R("((D(E) * h) + (V(E-1) - V(E)))", X(15), X(17)),
    // "FFD2"
    R("((2 * (D(n) * h)) + (V(n+2) - ((-3 * V(n)) + (4 * V(n+1)))))", X(19)),
    R("((2 * (D(E-1) * h)) + (V(E-2) - V(E)))", X(20), X(42)),
    R("((2 * (D(E) * h)) - ((V(E-2) - (4 * V(E-1))) + (3 * V(E))))", X(21), X(23), X(28)),
    // "CFD2"
    R("((2 * (D(n) * h)) + (V(n-1) - V(n+1)))", X(27)),
    R("((D(E) * (h(s+1) + h)) + (V(E-1) - V(E+1)))", X(29), X(41)),
    // "CFD4"
    R("((24 * (D(B) * h)) + ((6 * V(B+4)) - ((((-50 * V(B)) + (96 * V(B+1))) - (72 * V(B+2))) + (32 * V(B+3)))))", X(34), X(51), X(59)),
    R("((24 * (D(B+1) * h)) - (((((-6 * V(B)) - (20 * V(B+1))) + (36 * V(B+2))) - (12 * V(B+3))) + (2 * V(B+4))))", X(35), X(52)),
    R("((24 * (D(B+1) * h)) + ((2 * V(B+3)) - (((2 * V(B-1)) - (16 * V(B))) + (16 * V(B+2)))))", X(37)),
    R("((24 * (D(n) * h)) + ((2 * V(n+2)) - (((2 * V(n-2)) - (16 * V(n-1))) + (16 * V(n+1)))))", X(38), X(43)),
    R("((24 * (D(E) * h)) - (((((6 * V(E-4)) - (32 * V(E-3))) + (72 * V(E-2))) - (96 * V(E-1))) + (50 * V(E))))", X(39), X(55)),
    R("((24 * (D(E-1) * h)) - (((((-2 * V(E-4)) + (12 * V(E-3))) - (36 * V(E-2))) + (20 * V(E-1))) + (6 * V(E))))", X(40)),
    R("((12 * (D2(B+1) * (h)^2)) + (V(B+4) - ((((11 * V(B)) - (20 * V(B+1))) + (6 * V(B+2))) + (4 * V(B+3)))))", X(44), X(56)),
    R("((12 * (D2(n) * (h)^2)) + (V(n+2) - ((((16 * V(n-1)) - V(n-2)) - (30 * V(n))) + (16 * V(n+1)))))", X(45)),
    R("((12 * (D2(E-1) * (h)^2)) - (((((4 * V(E-3)) - V(E-4)) + (6 * V(E-2))) - (20 * V(E-1))) + (11 * V(E))))", X(46)),
    R("(I(b+1) - (0.001388888888888889 * (h * (((((251 * V(b)) + (646 * V(b+1))) - (264 * V(b+2))) + (106 * V(b+3))) - (19 * V(b+4))))))", X(47), X(60)),
    R("(I(b+2) - (0.001388888888888889 * (h * (((((-19 * V(b)) + (346 * V(b+1))) + (456 * V(b+2))) - (74 * V(b+3))) + (11 * V(b+4))))))", X(48), X(61)),
    R("(I(b+3) - (0.001388888888888889 * (h * (((((11 * V(b)) - (74 * V(b+1))) + (456 * V(b+2))) + (346 * V(b+3))) - (19 * V(b+4))))))", X(49), X(62)),
    R("(I(b+4) - (0.001388888888888889 * (h * (((((-19 * V(b)) + (106 * V(b+1))) - (264 * V(b+2))) + (646 * V(b+3))) + (251 * V(b+4))))))", X(50), X(63)),
    // "UBFD4"
    R("((24 * (D(B+2) * h)) + ((2 * V(B+4)) - (((2 * V(B)) - (16 * V(B+1))) + (16 * V(B+3)))))", X(53)),
    R("((24 * (D(n) * h)) - (((((-2 * V(n-3)) + (12 * V(n-2))) - (36 * V(n-1))) + (20 * V(n))) + (6 * V(n+1))))", X(54)),
    R("((12 * (D2(B+2) * (h)^2)) + (V(B+4) - ((((16 * V(B+1)) - V(B)) - (30 * V(B+2))) + (16 * V(B+3)))))", X(57)),
    R("((12 * (D2(n) * (h)^2)) - (((((4 * V(n-2)) - V(n-3)) + (6 * V(n-1))) - (20 * V(n))) + (11 * V(n+1))))", X(58)),
    // "OCFE2"
    R("((D(B) * h) + (V(B+2) - ((-3.0 * V(B)) + (4.0 * V(B+1)))))", X(64)),
    R("((D(E) * h) - (((3.0 * V(E)) - (4.0 * V(E-1))) + V(E-2)))", X(65)),
    R("((D(b+1) * h) + (V(b) - V(b+2)))", X(66)),
    R("((D(b+2) * h) - ((V(b) - (4.0 * V(b+1))) + (3.0 * V(b+2))))", X(67)),
    R("((D(b) * h) + ((3.0 * V(b)) + (V(b+2) - (4.0 * V(b+1)))))", X(68)),
    R("((D(b) * h) + (V(b+2) - ((-3.0 * V(b)) + (4.0 * V(b+1)))))", X(69)),
    R("((D(b+2) * h) - (((3.0 * V(b+2)) - (4.0 * V(b+1))) + V(b)))", X(70)),
    R("((D2(b+1) * (h)^2) - (((4.0 * V(b)) - (8.0 * V(b+1))) + (4.0 * V(b+2))))", X(71)),
    R("(I(b+1) - (h * (((0.20833 * V(b)) + (0.33333 * V(b+1))) - (0.04166 * V(b+2)))))", X(72)),
    R("(I(b+2) - (h * (((-0.04166 * V(b)) + (0.33333 * V(b+1))) + (0.20833 * V(b+2)))))", X(73)),
    // "OCFE3"
    R("((D(B) * h) - ((((-7.0 * V(B)) + (8.19615 * V(B+1))) - (2.19615 * V(B+2))) + V(B+3)))", X(74)),
    R("((D(E) * h) + (V(E-3) - (((7.0 * V(E)) - (8.19615 * V(E-1))) + (2.19615 * V(E-2)))))", X(75)),
    R("((D(b+1) * h) + ((0.73205 * V(b+3)) - (((-2.73205 * V(b)) + (1.73205 * V(b+1))) + (1.73205 * V(b+2)))))", X(76)),
    R("((D(b+2) * h) - ((((0.73205 * V(b)) - (1.73205 * V(b+1))) - (1.73205 * V(b+2))) + (2.73205 * V(b+3))))", X(77)),
    R("((D(b+3) * h) - ((((2.19615 * V(b+1)) - V(b)) - (8.19615 * V(b+2))) + (7.0 * V(b+3))))", X(78)),
    R("((D(b) * h) + ((7.0 * V(b)) - ((V(b+3) - (2.19615 * V(b+2))) + (8.19615 * V(b+1)))))", X(79)),
    R("((D(b) * h) - ((((-7.0 * V(b)) + (8.19615 * V(b+1))) - (2.19615 * V(b+2))) + V(b+3)))", X(80)),
    R("((D(b+3) * h) + (V(b) - (((7.0 * V(b+3)) - (8.19615 * V(b+2))) + (2.19615 * V(b+1)))))", X(81)),
    R("((D2(b+1) * (h)^2) + ((4.3923 * V(b+3)) - (((16.3923 * V(b)) - (24.0 * V(b+1))) + (12.0 * V(b+2)))))", X(82)),
    R("((D2(b+2) * (h)^2) - ((((-4.3923 * V(b)) + (12.0 * V(b+1))) - (24.0 * V(b+2))) + (16.3923 * V(b+3))))", X(83)),
    R("(I(b+1) - (h * ((((0.08978 * V(b)) + (0.12972 * V(b+1))) - (0.01462 * V(b+2))) + (0.00645 * V(b+3)))))", X(84)),
    R("(I(b+2) - (h * ((((-0.09623 * V(b)) + (0.3849 * V(b+1))) + (0.3849 * V(b+2))) - (0.09623 * V(b+3)))))", X(85)),
    R("(I(b+3) - (h * ((((0.00645 * V(b)) - (0.01462 * V(b+1))) + (0.12972 * V(b+2))) + (0.08978 * V(b+3)))))", X(86)),
    // "OCFE4"
    R("((D(B) * h) + (V(B+4) - ((((-13.0 * V(B)) + (14.78831 * V(B+1))) - (2.66667 * V(B+2))) + (1.87836 * V(B+3)))))", X(87)),
    R("((D(E) * h) - ((((V(E-4) - (1.87836 * V(E-3))) + (2.66667 * V(E-2))) - (14.78831 * V(E-1))) + (13.0 * V(E))))", X(88)),
    R("((D(b+1) * h) - (((((-5.32379 * V(b)) + (3.87298 * V(b+1))) + (2.06559 * V(b+2))) - (1.29099 * V(b+3))) + (0.67621 * V(b+4))))", X(89)),
    R("((D(b+2) * h) + ((1.5 * V(b+4)) - (((1.5 * V(b)) - (3.22749 * V(b+1))) + (3.22749 * V(b+3)))))", X(90)),
    R("((D(b+3) * h) - (((((-0.67621 * V(b)) + (1.29099 * V(b+1))) - (2.06559 * V(b+2))) - (3.87298 * V(b+3))) + (5.32379 * V(b+4))))", X(91)),
    R("((D(b+4) * h) - ((((V(b) - (1.87836 * V(b+1))) + (2.66667 * V(b+2))) - (14.78831 * V(b+3))) + (13.0 * V(b+4))))", X(92)),
    R("((D(b) * h) + ((13.0 * V(b)) - ((((1.87836 * V(b+3)) - V(b+4)) - (2.66667 * V(b+2))) + (14.78831 * V(b+1)))))", X(93)),
    R("((D(b) * h) + (V(b+4) - ((((-13.0 * V(b)) + (14.78831 * V(b+1))) - (2.66667 * V(b+2))) + (1.87836 * V(b+3)))))", X(94)),
    R("((D(b+4) * h) - (((((13.0 * V(b+4)) - (14.78831 * V(b+3))) + (2.66667 * V(b+2))) - (1.87836 * V(b+1))) + V(b)))", X(95)),
    R("((D2(b+1) * (h)^2) - (((((53.2379 * V(b)) - (73.33333 * V(b+1))) + (26.66666 * V(b+2))) - (13.33333 * V(b+3))) + (6.7621 * V(b+4))))", X(96)),
    R("((D2(b+2) * (h)^2) + ((6.0 * V(b+4)) - ((((-6.0 * V(b)) + (16.66667 * V(b+1))) - (21.33334 * V(b+2))) + (16.66667 * V(b+3)))))", X(97)),
    R("((D2(b+3) * (h)^2) - (((((6.7621 * V(b)) - (13.33333 * V(b+1))) + (26.66666 * V(b+2))) - (73.33333 * V(b+3))) + (53.2379 * V(b+4))))", X(98)),
    R("(I(b+1) - (h * (((((0.04824 * V(b)) + (0.06788 * V(b+1))) - (0.00499 * V(b+2))) + (0.00333 * V(b+3))) - (0.00176 * V(b+4)))))", X(99)),
    R("(I(b+2) - (h * (((((-0.07949 * V(b)) + (0.27272 * V(b+1))) + (0.22722 * V(b+2))) - (0.06616 * V(b+3))) + (0.03301 * V(b+4)))))", X(100)),
    R("(I(b+3) - (h * (((((0.03301 * V(b)) - (0.06616 * V(b+1))) + (0.22722 * V(b+2))) + (0.27272 * V(b+3))) - (0.07949 * V(b+4)))))", X(101)),
    R("(I(b+4) - (h * (((((-0.00176 * V(b)) + (0.00333 * V(b+1))) - (0.00499 * V(b+2))) + (0.06788 * V(b+3))) + (0.04824 * V(b+4)))))", X(102)),
};

// The blocks in catalogue order: the integral start equation, then one block per method.
inline constexpr zq::dist::BlockText kBlocks[] = {
    {nullptr, zq::dist::kAxisX, 1, R"~(if "idx" ∈ INTEGRALS: ZQ_Eqn1)~"},
    {"BFD1", zq::dist::kAxisX, 2, R"~(
      if HOXDU > 0: s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn2 ; i ∈ [B+1 : E] → ZQ_Eqn3 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( i ∈ [B+1 : E-1] → ZQ_Eqn4 ; if s ≠ 1: ZQ_Eqn5 ) ;
      if "idx" ∈ INTEGRALS: s ∈ [1 : NS] → i ∈ [B : E-1] → ZQ_Eqn6)~"},
    {"BFD2", zq::dist::kAxisX, 3, R"~(
      if HOXDU > 0: s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn7 ; ZQ_Eqn8 ; i ∈ [B+2 : E] → ZQ_Eqn9 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( i ∈ [B+1 : E-1] → ZQ_Eqn10 ; if s ≠ 1: ZQ_Eqn11 ) ;
      if "idx" ∈ INTEGRALS: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
        ( ZQ_Eqn12 ; ZQ_Eqn13 ))~"},
    {"FFD1", zq::dist::kAxisX, 4, R"~(
      if HOXDU > 0: s ∈ [1 : NS] → ( i ∈ [B : E-1] → ZQ_Eqn14 ; if s = NS: ZQ_Eqn15 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( i ∈ [B+1 : E-1] → ZQ_Eqn16 ; if s ≠ NS: ZQ_Eqn17 ) ;
      if "idx" ∈ INTEGRALS: s ∈ [1 : NS] → i ∈ [B : E-1] → ZQ_Eqn18)~"},
    {"FFD2", zq::dist::kAxisX, 5, R"~(
      if HOXDU > 0: s ∈ [1 : NS] → ( i ∈ [B : E-2] → ZQ_Eqn19 ; ZQ_Eqn20 ; if s = NS: ZQ_Eqn21 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( i ∈ [B+1 : E-1] → ZQ_Eqn22 ; if s ≠ NS: ZQ_Eqn23 ) ;
      if "idx" ∈ INTEGRALS: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
        ( ZQ_Eqn24 ; ZQ_Eqn25 ))~"},
    {"CFD2", zq::dist::kAxisX, 6, R"~(
      if HOXDU > 0: s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn26 ; i ∈ [B+1 : E-1] → ZQ_Eqn27 ;
                                     if s = NS or HOXDU > 1: ZQ_Eqn28 else ZQ_Eqn29 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( i ∈ [B+1 : E-1] → ZQ_Eqn30 ; if s ≠ 1: ZQ_Eqn31 ) ;
      if "idx" ∈ INTEGRALS: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
        ( ZQ_Eqn32 ; ZQ_Eqn33 ))~"},
    {"CFD4", zq::dist::kAxisX, 7, R"~(
      if HOXDU > 0: s ∈ [1 : NS] → (
        if s = 1 or HOXDU > 1: ( ZQ_Eqn34 ; ZQ_Eqn35 ) else if h(s-1) ≠ h: ZQ_Eqn36 else ZQ_Eqn37 ;
        i ∈ [B+2 : E-2] → ZQ_Eqn38 ;
        if s = NS or HOXDU > 1: ( ZQ_Eqn39 ; ZQ_Eqn40 ) else if h(s+1) ≠ h: ( ZQ_Eqn41 ; ZQ_Eqn42 )
        else i ∈ [E-1 : E] → ZQ_Eqn43 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( ZQ_Eqn44 ; i ∈ [B+2 : E-2] → ZQ_Eqn45 ; ZQ_Eqn46 ) ;
      if "idx" ∈ INTEGRALS: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
        ( ZQ_Eqn47 ; ZQ_Eqn48 ; ZQ_Eqn49 ; ZQ_Eqn50 ))~"},
    {"UBFD4", zq::dist::kAxisX, 8, R"~(
      if HOXDU > 0: s ∈ [1 : NS] → ( if s = 1: ZQ_Eqn51 ; ZQ_Eqn52 ; ZQ_Eqn53 ;
                                     i ∈ [B+3 : E-1] → ZQ_Eqn54 ; ZQ_Eqn55 ) ;
      if HOXDU > 1: s ∈ [1 : NS] → ( ZQ_Eqn56 ; ZQ_Eqn57 ; i ∈ [B+3 : E-1] → ZQ_Eqn58 ;
                                     if s ≠ 1: ZQ_Eqn59 ) ;
      if "idx" ∈ INTEGRALS: s ∈ [1 : NS] → e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
        ( ZQ_Eqn60 ; ZQ_Eqn61 ; ZQ_Eqn62 ; ZQ_Eqn63 ))~"},
    // Collocation finishes a section before the next. Element boundaries get their second slope
    // equation whenever second derivatives are made (HOXD of 2 or more), or the system is short
    // of them. The Forward element-boundary equation
    // stands at every element end but the domain's last node, internal section junctions
    // included, so that Forward gives each element boundary its slope-continuity equation as
    // Backward does.
    {"OCFE2", zq::dist::kAxisX, 9, R"~(
      s ∈ [1 : NS] → (
        if HOXDU > 0: (
          if s = 1 and EBC = "Backward": ZQ_Eqn64 else if s = NS and EBC = "Forward": ZQ_Eqn65 ;
          e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
            ( ZQ_Eqn66 ; if EBC = "Backward": ZQ_Eqn67 else ZQ_Eqn68 ) ) ;
        if HOXDU > 1: e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → (
          if HOXD ≥ 2 and EBC = "Backward" and b ≠ 0: ZQ_Eqn69
          else if HOXD ≥ 2 and EBC = "Forward" and (b + 2 ≠ E or s ≠ NS): ZQ_Eqn70 ;
          ZQ_Eqn71 ) ;
        if "idx" ∈ INTEGRALS: e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → ( ZQ_Eqn72 ; ZQ_Eqn73 ) ))~"},
    {"OCFE3", zq::dist::kAxisX, 10, R"~(
      s ∈ [1 : NS] → (
        if HOXDU > 0: (
          if s = 1 and EBC = "Backward": ZQ_Eqn74 else if s = NS and EBC = "Forward": ZQ_Eqn75 ;
          e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
            ( ZQ_Eqn76 ; ZQ_Eqn77 ; if EBC = "Backward": ZQ_Eqn78 else ZQ_Eqn79 ) ) ;
        if HOXDU > 1: e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → (
          if HOXD ≥ 2 and EBC = "Backward" and b ≠ 0: ZQ_Eqn80
          else if HOXD ≥ 2 and EBC = "Forward" and (b + 3 ≠ E or s ≠ NS): ZQ_Eqn81 ;
          ZQ_Eqn82 ; ZQ_Eqn83 ) ;
        if "idx" ∈ INTEGRALS: e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
          ( ZQ_Eqn84 ; ZQ_Eqn85 ; ZQ_Eqn86 ) ))~"},
    {"OCFE4", zq::dist::kAxisX, 11, R"~(
      s ∈ [1 : NS] → (
        if HOXDU > 0: (
          if s = 1 and EBC = "Backward": ZQ_Eqn87 else if s = NS and EBC = "Forward": ZQ_Eqn88 ;
          e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
            ( ZQ_Eqn89 ; ZQ_Eqn90 ; ZQ_Eqn91 ; if EBC = "Backward": ZQ_Eqn92 else ZQ_Eqn93 ) ) ;
        if HOXDU > 1: e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} → (
          if HOXD ≥ 2 and EBC = "Backward" and b ≠ 0: ZQ_Eqn94
          else if HOXD ≥ 2 and EBC = "Forward" and (b + 4 ≠ E or s ≠ NS): ZQ_Eqn95 ;
          ZQ_Eqn96 ; ZQ_Eqn97 ; ZQ_Eqn98 ) ;
        if "idx" ∈ INTEGRALS: e ∈ [1 : NE] → b ∈ {B + (e - 1) * (P + 1)} →
          ( ZQ_Eqn99 ; ZQ_Eqn100 ; ZQ_Eqn101 ; ZQ_Eqn102 ) ))~"},
};

// Combines the rows, the block programs and the Arrays mapping into the compile-time catalogue
// that WalkCatalogue walks through Walk<kCatalogue>. An element start b runs over B + (e - 1) * (P
// + 1): with B = 0 and P = 2, elements 1, 2 and 3 start at 0, 3 and 6, and each BFD2 element emits
// ZQ_Eqn12 for I(b+1) and ZQ_Eqn13 for I(b+2). In BFD1 with B = 0, E = 4 and s = 1, ZQ_Eqn2 covers
// node 0 and ZQ_Eqn3 covers nodes 1 to 4, one slope equation per node.
inline constexpr auto kCatalogue = zq::dist::MakeCatalogue<Arrays, kTemplateCount>(kRows, kBlocks);

}  // namespace zq::d1
