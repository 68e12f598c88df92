#pragma once
// CTemplateItem: an order written as one line of numbered fields ("1=IBM~8=100~"), so that
// exported orders can be entered again as order templates.

#include <array>

#include "platform/base/String.h"

class CTemplateItem {
 public:
  // The field number each text is written under, in the line's order.
  static constexpr std::array<int, 12> kFieldNumbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17};
  static constexpr int kPriceField = 6;

  CTemplateItem() = default;
  virtual ~CTemplateItem() = default;
  CTemplateItem(const CTemplateItem&) = default;
  CTemplateItem& operator=(const CTemplateItem&) = default;

  // The text under a field number; every text starts empty.
  CString& Field(int number);
  // Each non-empty text as "number=text~" (a price's "%" written "#", as the reader of template
  // files takes "%" for its own), then "\n"; empty when every text is.
  CString GetLine() const;

 private:
  std::array<CString, kFieldNumbers.size()> m_texts;
};
