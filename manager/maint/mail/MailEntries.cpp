/*
 * Builds the texts the messenger shows for a mail and turns the user's choice and typing into what
 * is sent. RecipientKinds supplies the entries of the recipient list, and RecipientCodeOf maps a
 * shown entry back to its code by comparing the same loaded texts. Entry relies on RecipientText
 * for the middle of its header. The functions keep no state between calls.
 */
#include "manager/maint/mail/MailEntries.h"

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kTextToWhom = 6206;
constexpr UINT kTextUnknownRecipient = 6207;
constexpr UINT kTextOneStationOpen = 6208;
constexpr UINT kTextEveryone = 6209;
constexpr UINT kTextManagers = 6210;
constexpr UINT kTextSupervisors = 6211;
constexpr UINT kTextKindOneStation = 6219;
constexpr UINT kTextKindSupervisors = 6214;
constexpr UINT kTextKindManagers = 6215;

}  // namespace

namespace MailEntries {

std::vector<SRecipientKind> RecipientKinds(char stationType) {
  std::vector<SRecipientKind> kinds;
  if (stationType != 0 && stationType != 'T') {
    kinds = {{'*', kTextKindEveryone}, {'M', kTextKindManagers}, {'S', kTextKindSupervisors}};
  }
  // One station comes last in either list; the recipient bar relies on this when it selects the
  // final entry.
  kinds.push_back({'T', kTextKindOneStation});
  return kinds;
}

char RecipientCodeOf(const CString& entry) {
  if (entry.IsEmpty()) return 0;
  // 'S' stands for any type that gets the full list, so all four codes can be found.
  for (const SRecipientKind& kind : RecipientKinds('S')) {
    if (entry == LoadResText(kind.text)) return kind.code;
  }
  return 0;
}

CString RecipientText(char stationType, const CString& station) {
  switch (stationType) {
    case 'T':
    case 0:
      return LoadResText(kTextOneStationOpen) + station + ")";
    case 'S':
      return LoadResText(kTextSupervisors);
    case 'M':
      return LoadResText(kTextManagers);
    case '*':
      return LoadResText(kTextEveryone);
    default:
      return LoadResText(kTextUnknownRecipient);
  }
}

CString Entry(const CString& time, const CString& origin, char stationType, const CString& station,
              const CString& text, bool fromOthers, bool newLine) {
  CString entry = fromOthers ? ">> " : "";
  entry += ToTimeDisplayGui(time) + " - " + origin + LoadResText(kTextToWhom) +
           RecipientText(stationType, station) + ":  ";
  if (newLine) entry += "\r\n";
  return entry + text + "\r\n\r\n";
}

CString WireText(const CString& typed) {
  CString text = typed;
  text.Replace('~', ' ');
  // Only this copy is trimmed, so leading blanks stay in the text; typing "~~" leaves two blanks
  // and gives an empty result.
  CString blank = text;
  blank.Trim();
  if (blank.IsEmpty()) return CString();
  return text.LeftWhole(kLongestText);
}

}  // namespace MailEntries
