#pragma once
// The level 2 window's maker choices, run modally on its settings:
// - CMakerFiltersDlg lists the maker filters (the built-in one first, then the filter files) and
//   picks, creates, edits or deletes one; OK gives the picked name.
// - CAddRemoveEcnsDlg edits one filter: its mode and its makers; the built-in filter lives in
//   the settings, every other one in its file, written on OK.
// - CL2SymMakersDlg edits the special makers by symbol ("*": every symbol), with import and
//   export of the map as a text file, one "SYMBOL,MAKER,MAKER" line per symbol.
// Nothing is written before OK, except a deleted filter's file.

#include <map>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

struct SL2Settings;
class CCmdUI;

using SpecialMakerMap = std::map<CString, std::vector<CString>>;

// The special-maker file: UTF-16, "%s,%s\n" with the symbol and its makers joined by commas
// without blanks. Reading skips a line without a comma or with an empty side; false when the
// file does not open (or cannot be written).
bool ReadSpecialMakers(const CString& path, SpecialMakerMap& map);
bool WriteSpecialMakers(const CString& path, const SpecialMakerMap& map);

// Delete pressed in the dialog's list `listId`: the lists of names remove their selection.
bool IsDeleteKeyIn(const CWnd& dialog, int listId, const MSG& msg);

// The names of the filter files in the working folder, by the pack's search pattern, sorted.
std::vector<CString> MakerFilterNames();

class CMakerFiltersDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 445;
  static constexpr int kList = 2039;
  static constexpr int kPick = 2040;
  static constexpr int kNew = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;

  CMakerFiltersDlg(SL2Settings& settings, CWnd* parent = nullptr);
  // The picked filter's name after OK.
  CString picked;

  void OnPick();
  void OnNew();
  void OnEdit();
  void OnDelete();
  CString SelectedName() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnPick(); }
  void OnListDoubleClick() { OnEdit(); }
  void OnUpdateSelection(CCmdUI* cmd);
  void OnUpdateDelete(CCmdUI* cmd);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  SL2Settings& m_settings;
};

class CAddRemoveEcnsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 446;
  static constexpr int kName = 1142;
  static constexpr int kMode = 1606;
  static constexpr int kMaker = 2062;
  static constexpr int kList = 2063;
  static constexpr int kAdd = 2060;
  static constexpr int kRemove = 2061;
  static constexpr int kClear = 1105;

  CAddRemoveEcnsDlg(SL2Settings& settings, CWnd* parent = nullptr);
  // Set by the opener: a new filter, or the name of the one to edit; the filters listed.
  bool newFilter = true;
  CString name;
  std::vector<CString> known;

  void OnAdd();
  void OnRemove();
  void OnClear();
  std::vector<CString> ListedMakers() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnListDoubleClick();
  void OnUpdateAdd(CCmdUI* cmd);
  void OnUpdateRemove(CCmdUI* cmd);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  SL2Settings& m_settings;
};

class CL2SymMakersDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 1956;
  static constexpr int kSymbol = 1093;
  static constexpr int kMakers = 2086;
  static constexpr int kList = 2085;
  static constexpr int kSet = 1090;
  static constexpr int kRemove = 1092;
  static constexpr int kClear = 1105;
  static constexpr int kImport = 1965;
  static constexpr int kExport = 1967;

  explicit CL2SymMakersDlg(SL2Settings& settings, CWnd* parent = nullptr);

  void OnSet();
  void OnRemove();
  void OnClear();
  void OnImport();
  void OnExport();
  // The file parts of import and export, without their file dialogs.
  bool ImportFrom(const CString& path);
  bool ExportTo(const CString& path) const;
  // The rows as a map (makers without blanks).
  SpecialMakerMap ListedMap() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnRowClick(NMHDR* header, LRESULT* result);
  void OnUpdateSet(CCmdUI* cmd);
  void OnUpdateRemove(CCmdUI* cmd);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void FillList(const SpecialMakerMap& map);
  void ClearEdits();
  SL2Settings& m_settings;
};
