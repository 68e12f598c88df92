#include "manager/core/cache/AlertFields.h"

#include "platform/base/Numbers.h"

namespace {

template <class Source>
AlertFields ReadCommon(const Source& s) {
  AlertFields f;
  f.Symbol = s.Symbol;
  f.Text = s.LongText1;
  f.AlertCode = s.Number2 & 0xFFFF;
  f.Code1 = s.Code1;
  f.Code2 = s.Code2;
  f.BuyQty = s.Qty3;
  f.SellQty = s.Qty4;
  f.FirstSide = s.StatusBits & 0x03;
  f.Kind = (s.StatusBits >> 2) & 0x07;
  f.HasRefPrices = (s.StatusBits & 0x20) != 0;
  f.Price1 = s.Price1;
  f.Price2 = s.Price2;
  f.Price3 = s.Price3;
  f.Price4 = s.Price4;
  f.Status = s.Number4 & 0x07;
  f.Time = OrvAtoi(s.Time1.Str());
  return f;
}

// The second side sits in two places of the second flag byte; the first place wins.
int SecondSide(int flags, int firstShift, int secondShift) {
  const int first = (flags >> firstShift) & 0x03;
  return first != 0 ? first : (flags >> secondShift) & 0x03;
}

}  // namespace

AlertFields ReadAlertFields(const CAlert2Msg& alert) {
  AlertFields f = ReadCommon(alert);
  f.SecondFlags = alert.StatusBits2 & 0xFF;
  f.SecondSide = SecondSide(f.SecondFlags, 2, 6);
  f.PriceFlags = alert.PriceFlags;
  f.Price5 = alert.Price5;
  return f;
}

AlertFields ReadAlertFields(const CMdx2Item& item) {
  AlertFields f = ReadCommon(item);
  // A list item's flag bytes are the two bytes of its status word.
  f.SecondFlags = (item.StatusBits >> 8) & 0xFF;
  f.SecondSide = SecondSide(f.SecondFlags, 0, 4);
  return f;
}

int SideQuantity(int side, const AlertFields& alert) {
  switch (side) {
    case 1:
      return alert.BuyQty;
    case 2:
      return -alert.SellQty;
  }
  return 0;
}
