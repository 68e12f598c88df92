#pragma once
// CDocument: the data behind one or more views. The station keeps its data elsewhere, so its
// documents hold a title and their views; a document goes away with its last view.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/core/CmdTarget.h"

class CDocTemplate;
class CFrameWnd;
class CView;

// Walks views in the familiar style: pos = GetFirstViewPosition(); while (pos) GetNextView(pos).
class ViewPosition {
 public:
  ViewPosition() = default;
  explicit ViewPosition(int index) : m_index(index) {}
  explicit operator bool() const { return m_index >= 0; }
  int Index() const { return m_index; }

 private:
  int m_index = -1;
};
using POSITION = ViewPosition;

class CDocument : public CCmdTarget {
  DECLARE_DYNCREATE(CDocument)

 public:
  CDocument() = default;
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  // Sets the title and retitles the frames of the document's views.
  virtual void SetTitle(const char* title);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(const char* path, BOOL addToRecent = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(const char* path);
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  // Whether the user lets go of unsaved changes; the station never has any.
  virtual BOOL SaveModified();
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  virtual void PreCloseFrame(CFrameWnd*) {}
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& pos) const;
  const std::vector<CView*>& GetViews() const { return m_views; }
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
  // Retitles the frames of this document's views.
  void UpdateFrameCounts();

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;

  BOOL m_bAutoDelete = TRUE;

 protected:
  virtual void OnChangedViewList();

 private:
  friend class CDocTemplate;
  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  std::vector<CView*> m_views;
  BOOL m_bModified = FALSE;
  bool m_closing = false;
};
