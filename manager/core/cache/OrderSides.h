#pragma once
// The side families of order letters, and the cancel modes that select orders by them.

// Buys are 'B', 'C' and 'M'; plain sells 'P' and 'S'; short sales 'E' and 'T'.
inline bool IsBuyOrder(char side) { return side == 'B' || side == 'C' || side == 'M'; }
inline bool IsSellOrder(char side) { return side == 'P' || side == 'S'; }
inline bool IsShortOrder(char side) { return side == 'E' || side == 'T'; }

// Cancel modes: ';' every side, '<' buys, '=' sells, '>' short sales, '?' sells and short
// sales. Any other mode selects nothing.
inline bool CancelModeSelects(char mode, char side) {
  switch (mode) {
    case ';':
      return true;
    case '<':
      return IsBuyOrder(side);
    case '=':
      return IsSellOrder(side);
    case '>':
      return IsShortOrder(side);
    case '?':
      return IsSellOrder(side) || IsShortOrder(side);
    default:
      return false;
  }
}
