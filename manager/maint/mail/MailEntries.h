#pragma once
// What the messenger makes of a mail and of what its user types: the in-box entry of a mail (a
// header saying when, from whom and to whom, then the text), the text as it may travel, and the
// kinds of recipient a station may write to.

#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

namespace MailEntries {

// Characters a mail carries at most.
constexpr int kLongestText = 250;
// Stored mails asked for at once.
constexpr int kPageSize = 250;

struct SRecipientKind {
  char code;  // the mail's StationType
  UINT text;  // its entry in the recipient list
};
// The recipient list, top first: a station of a known type other than 'T' writes to everyone,
// the managers, the supervisors or one station; any other station to one station only.
std::vector<SRecipientKind> RecipientKinds(char stationType);
// The code of a recipient list entry; 0 for none.
char RecipientCodeOf(const CString& entry);

// "to whom" of a mail's header.
CString RecipientText(char stationType, const CString& station);
// The in-box entry: ">> " for another station's mail, "time - origin to whom:  ", a line break
// after the header with `newLine`, the text and an empty line.
CString Entry(const CString& time, const CString& origin, char stationType, const CString& station,
              const CString& text, bool fromOthers, bool newLine);
// The text as it goes on the wire: a tilde ends a field there, so it travels as a blank, and no
// more than the longest text is sent. Empty when nothing but blanks and line breaks was typed.
CString WireText(const CString& typed);

}  // namespace MailEntries
