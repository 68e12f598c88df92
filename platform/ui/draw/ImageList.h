#pragma once
// Image lists: numbered pictures of one size, added from bitmaps (a strip is cut into images of
// the list's width), icons or recorded pictures, and drawn by number. Drawing records the
// list's serial number and the image index (DrawOpKind::ImageListImage), which the presenter
// resolves with FindImageList. The drag image of row and item drags is one image of a list,
// shown over the screen while the mouse moves (observers hear where).

#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/draw/GdiObjects.h"

class CWnd;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_MASK = 0x0010;

// One image: a part of a bitmap resource (by number or name), an icon, or a recorded picture.
struct ImageListImage {
  UINT bitmapId = 0;
  CString bitmapName;
  int indexInSource = 0;
  HICON icon = nullptr;
  std::shared_ptr<const DisplayList> picture;
  COLORREF maskColor = CLR_NONE;
};

struct ImageListData {
  UINT serial = 0;
  CSize size;
  UINT flags = 0;
  int grow = 0;
  COLORREF bkColor = CLR_NONE;
  std::vector<ImageListImage> images;
};

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// The index of the first image added, -1 when nothing could be added.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
// Replaces image `index`, or adds the icon when `index` is -1.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
// Adds a picture drawn into a memory DC (row drag images).
int ImageList_AddPicture(HIMAGELIST list, std::shared_ptr<const DisplayList> picture);
BOOL ImageList_Remove(HIMAGELIST list, int index);  // -1 removes all
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// A new icon showing one image; the caller destroys it.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
HIMAGELIST ImageList_Duplicate(HIMAGELIST list);
// The list behind a handle, and behind the serial a display list records.
const ImageListData* FindImageList(HIMAGELIST list);
const ImageListData* FindImageListBySerial(UINT serial);

// --- The drag image ---
BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int xHotSpot, int yHotSpot);
// Shows the image at a point of `lock`'s window area (the screen when null).
BOOL ImageList_DragEnter(HWND lock, int x, int y);
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragShowNolock(BOOL show);
BOOL ImageList_DragLeave(HWND lock);
void ImageList_EndDrag();

struct DragImageState {
  bool dragging = false;  // between BeginDrag and EndDrag
  bool visible = false;
  HIMAGELIST list = nullptr;  // the drag's own copy of the image
  int index = -1;
  CPoint hotSpot;
  CPoint screen;  // where the hot spot is
};
DragImageState CurrentDragImage();

class CImageList {
 public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }
  static CImageList* FromHandle(HIMAGELIST list);

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // From a bitmap resource cut into images `cx` wide.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  BOOL Create(const char* bitmapName, int cx, int grow, COLORREF mask);
  BOOL Create(CImageList* copyOf);
  BOOL DeleteImageList();
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();

  int GetImageCount() const;
  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF mask);
  int Add(HICON icon);
  int Replace(int index, HICON icon);
  BOOL Remove(int index);
  COLORREF SetBkColor(COLORREF color);
  BOOL Draw(CDC* dc, int index, CPoint pt, UINT style);
  HICON ExtractIcon(int index);
  CSize GetIconSize() const;

  BOOL BeginDrag(int index, CPoint hotSpot);
  static BOOL DragEnter(CWnd* lock, CPoint pt);
  static BOOL DragMove(CPoint pt);
  static BOOL DragLeave(CWnd* lock);
  static BOOL DragShowNolock(BOOL show);
  static void EndDrag();

 private:
  bool m_temporary = false;
};
