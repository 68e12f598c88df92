/*
 * Translates between instrument letters and display texts by walking one table, loading each text
 * anew from the resources.
 */
#include "manager/admin/InstrumentText.h"

#include "platform/res/ResourceModule.h"

namespace {

struct InstrumentName {
  char code;
  UINT textId;
};

// In the order a display text is matched back to its letter.
constexpr InstrumentName kInstruments[] = {{'E', 3080}, {'F', 3081}, {'O', 3082}, {'X', 3083},
                                           {'B', 6091}, {'A', 3084}, {'S', 3719}};
constexpr UINT kOtherInstrumentText = 2886;

}  // namespace

CString InstrumentCodeToString(char code) {
  for (const InstrumentName& i : kInstruments) {
    if (i.code == code) return LoadResText(i.textId);
  }
  // A letter outside the table still gets a text, but that text is no table entry, so it is not
  // meant to be turned back into a letter.
  return LoadResText(kOtherInstrumentText);
}

char InstrumentStringToCode(const CString& text) {
  for (const InstrumentName& i : kInstruments) {
    if (LoadResText(i.textId) == text) return i.code;
  }
  return 0;
}
