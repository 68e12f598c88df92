#pragma once
// What the maintenance forms do alike with their controls: the text a combo shows, choosing or
// adding an entry, the date and time pickers as "%Y%m%d" and "%H%M%S" texts, and the station
// list of an account (from the cache or the server, as it drops down).

#include "platform/base/String.h"

class CBaseFrame;
class CStationListRplyMsg;
class CStringList;
class CWnd;

namespace maintcontrols {

// The text a combo shows: its selection for a drop-down list, its edit otherwise.
CString ComboText(CWnd* form, int id);
// Selects the exact entry (none for an empty text); a combo with an edit shows the text anyway.
void SelectText(CWnd* form, int id, const CString& text);
void AddIfMissing(CWnd* form, int id, const CString& text);
// The date or time a picker holds, and both pickers of a moment set from its texts.
CString PickerDate(CWnd* form, int id);
CString PickerTime(CWnd* form, int id);
void SetPickers(CWnd* form, int dateId, int timeId, const CString& date, const CString& time);
// An empty entry, the stations, then `own` when missing; the shown text kept.
void FillStations(CWnd* form, int id, const CStringList& stations, const CString& own);
void FillStations(CWnd* form, int id, const CStationListRplyMsg& reply, const CString& own);
// The station list dropping down for `account`; false when the form was closed meanwhile.
bool DropDownStations(CWnd* form, int id, const CString& account, CBaseFrame& frame, bool& arrived);

}  // namespace maintcontrols
