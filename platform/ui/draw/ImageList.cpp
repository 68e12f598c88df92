/*
 * Keeps image lists in a process-wide handle table, with a second map from serial number to handle
 * so that a recorded drawing can name a list by number. A list owns copies of the icons put into
 * it and destroys them as their images go. The drag image is one global state with a private
 * one-image list: BeginDrag fills it, the enter, move, show and leave calls report changes to the
 * drawing host, and EndDrag clears it. CImageList wraps a handle and destroys the list with itself
 * unless it is a temporary wrapper.
 */
#include "platform/ui/draw/ImageList.h"

#include <algorithm>
#include <map>

#include "platform/base/ObjectTable.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/DrawingHost.h"

namespace {

ObjectTable<ImageListData>& Lists() {
  static auto* table = new ObjectTable<ImageListData>;
  return *table;
}

std::map<UINT, HIMAGELIST>& BySerial() {
  static auto* serials = new std::map<UINT, HIMAGELIST>;
  return *serials;
}

// Counts up with each list created, so a drawing that recorded a destroyed list's serial does not
// resolve to the list created next.
UINT g_nextSerial = 1;

ImageListData* Find(HIMAGELIST list) { return Lists().Find(HandleValue(list)); }

DragImageState g_drag;
CPoint g_lockOrigin;  // DragEnter's window: moves are in its coordinates

// Passes values from a local copy, so a host that changes the drag from inside DragImageMoved does
// not alter the arguments it was given. Without a host nothing is told.
void TellDragImage() {
  const DragImageState drag = g_drag;
  if (DrawingHost* host = CurrentDrawingHost()) host->DragImageMoved(drag.screen, drag.visible);
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx < 0 || cy < 0) return nullptr;
  auto data = std::make_unique<ImageListData>();
  data->serial = g_nextSerial++;
  data->size = CSize(cx, cy);
  data->flags = flags;
  data->grow = grow;
  // `initial` is only a hint for reserving memory: a negative count reserves nothing, 100000 is
  // held to 4096, and the list can still grow past it.
  data->images.reserve(static_cast<std::size_t>(std::clamp(initial, 0, 4096)));
  const UINT serial = data->serial;
  HIMAGELIST list = ToHandle<HIMAGELIST>(Lists().Add(std::move(data)));
  BySerial()[serial] = list;
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  // Takes the data out of the table first, so the handle is already dead while the serial entry
  // and the list's own icon copies are cleaned up.
  auto data = Lists().Remove(HandleValue(list));
  if (!data) return FALSE;
  BySerial().erase(data->serial);
  for (const ImageListImage& image : data->images) {
    if (image.icon) DestroyIcon(image.icon);
  }
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP) {
  ImageListData* data = Find(list);
  GdiObject* bm = FindGdi(bitmap, GdiKind::Bitmap);
  if (!data || !bm) return -1;
  // Whole images only: a 70 pixel wide bitmap in a 16 wide list gives 4 images and leaves the last
  // 6 pixels out, while a 10 wide one still gives 1. A list of width 0 takes the bitmap as one
  // image, which also avoids dividing by zero.
  const int count = data->size.cx > 0 ? std::max(1, bm->size.cx / data->size.cx) : 1;
  const int first = static_cast<int>(data->images.size());
  for (int i = 0; i < count; ++i) {
    ImageListImage image;
    image.bitmapId = bm->resourceId;
    image.bitmapName = bm->resourceName;
    image.indexInSource = i;
    // Resource bitmaps are recorded by number or name; only a memory bitmap, which has neither,
    // needs its picture. All images of a strip share that picture and differ in indexInSource.
    if (!bm->resourceId && bm->resourceName.IsEmpty()) image.picture = bm->picture;
    data->images.push_back(image);
  }
  return first;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask) {
  const int first = ImageList_Add(list, bitmap, nullptr);
  if (ImageListData* data = Find(list); data && first >= 0) {
    // ImageList_Add appends, so the new images run from `first` to the end and earlier images keep
    // their mask color.
    for (std::size_t i = static_cast<std::size_t>(first); i < data->images.size(); ++i)
      data->images[i].maskColor = mask;
  }
  return first;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  ImageListData* data = Find(list);
  if (!data || !FindGdi(icon, GdiKind::Icon)) return -1;
  ImageListImage image;
  // Copied before the slot's old icon is destroyed, so passing the icon that the slot already
  // holds works too. The caller keeps its own icon.
  image.icon = CopyIcon(icon);
  if (index == -1) {
    data->images.push_back(image);
    return static_cast<int>(data->images.size()) - 1;
  }
  if (index < 0 || index >= static_cast<int>(data->images.size())) {
    // The copy has no slot to live in, so it must be destroyed here or it would leak.
    DestroyIcon(image.icon);
    return -1;
  }
  auto& slot = data->images[static_cast<std::size_t>(index)];
  if (slot.icon) DestroyIcon(slot.icon);
  slot = image;
  return index;
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }

int ImageList_AddPicture(HIMAGELIST list, std::shared_ptr<const DisplayList> picture) {
  ImageListData* data = Find(list);
  if (!data) return -1;
  ImageListImage image;
  image.picture = std::move(picture);
  data->images.push_back(image);
  return static_cast<int>(data->images.size()) - 1;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  ImageListData* data = Find(list);
  if (!data) return FALSE;
  if (index == -1) {
    for (const ImageListImage& image : data->images)
      if (image.icon) DestroyIcon(image.icon);
    data->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(data->images.size())) return FALSE;
  if (HICON icon = data->images[static_cast<std::size_t>(index)].icon) DestroyIcon(icon);
  // Later images move down by one: after removing image 1 of 4, the old images 2 and 3 are found
  // at 1 and 2.
  data->images.erase(data->images.begin() + index);
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  const ImageListData* data = Find(list);
  return data ? static_cast<int>(data->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  const ImageListData* data = Find(list);
  if (!data) return FALSE;
  if (cx) *cx = data->size.cx;
  if (cy) *cy = data->size.cy;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  ImageListData* data = Find(list);
  // CLR_NONE is also a new list's background color, so this answer alone does not tell a bad
  // handle from a list without a background.
  if (!data) return CLR_NONE;
  const COLORREF old = data->bkColor;
  data->bkColor = color;
  return old;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style) {
  const ImageListData* data = Find(list);
  CDC* dc = CDC::FromHandle(hdc);
  if (!data || !dc || index < 0 || index >= static_cast<int>(data->images.size())) return FALSE;
  // Records the serial and index, not the image itself, so the list must still exist when the
  // recording is resolved.
  dc->RecordImage(data->serial, index, CRect(CPoint(x, y), data->size), style);
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
  const ImageListData* data = Find(list);
  if (!data || index < 0 || index >= static_cast<int>(data->images.size())) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Icon;
  o->size = data->size;
  // The icon refers to its image by name: image 2 of the list with serial 7 becomes
  // "imagelist:7:2". No picture is copied into it.
  o->resourceName.Format("imagelist:%u:%d", data->serial, index);
  return reinterpret_cast<HICON>(AddGdiObject(std::move(o)));
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST list) {
  const ImageListData* data = Find(list);
  if (!data) return nullptr;
  HIMAGELIST copy = ImageList_Create(data->size.cx, data->size.cy, data->flags, 0, data->grow);
  ImageListData* target = Find(copy);
  target->bkColor = data->bkColor;
  for (ImageListImage image : data->images) {
    // Each list destroys the icons it holds, so sharing one handle would destroy it twice.
    // Pictures are shared pointers and need no copy.
    if (image.icon) image.icon = CopyIcon(image.icon);
    target->images.push_back(image);
  }
  return copy;
}

const ImageListData* FindImageList(HIMAGELIST list) { return Find(list); }

const ImageListData* FindImageListBySerial(UINT serial) {
  auto it = BySerial().find(serial);
  // Goes through the handle table again; a serial that was never given out, or whose list was
  // destroyed, gives null.
  return it == BySerial().end() ? nullptr : Find(it->second);
}

// --- The drag image ---

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int xHotSpot, int yHotSpot) {
  const ImageListData* data = Find(list);
  if (!data || index < 0 || index >= static_cast<int>(data->images.size())) return FALSE;
  // Ends a running drag only after the arguments proved good, so a failed call leaves that drag as
  // it was.
  ImageList_EndDrag();
  // The drag gets a list of its own with this single image, hence index 0 below. The source list
  // may then change or be destroyed during the drag.
  HIMAGELIST own = ImageList_Create(data->size.cx, data->size.cy, data->flags, 1, 0);
  ImageListImage image = data->images[static_cast<std::size_t>(index)];
  if (image.icon) image.icon = CopyIcon(image.icon);
  Find(own)->images.push_back(image);
  // The fresh state is not visible; the image first shows with DragEnter or DragShowNolock.
  g_drag = DragImageState();
  g_drag.dragging = true;
  g_drag.list = own;
  g_drag.index = 0;
  g_drag.hotSpot = CPoint(xHotSpot, yHotSpot);
  return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
  if (!g_drag.dragging) return FALSE;
  DrawingHost* host = CurrentDrawingHost();
  // Remembered for the DragMove calls that follow. With the window at (100, 50), the point (10, 5)
  // becomes (110, 55) on the screen; without a window or host the origin stays (0, 0).
  g_lockOrigin = lock && host ? host->WindowRect(lock).TopLeft() : CPoint();
  g_drag.screen = CPoint(x + g_lockOrigin.x, y + g_lockOrigin.y);
  g_drag.visible = true;
  TellDragImage();
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  if (!g_drag.dragging) return FALSE;
  g_drag.screen = CPoint(x + g_lockOrigin.x, y + g_lockOrigin.y);
  TellDragImage();
  return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
  if (!g_drag.dragging) return FALSE;
  g_drag.visible = show != FALSE;
  TellDragImage();
  return TRUE;
}

BOOL ImageList_DragLeave(HWND) {
  if (!g_drag.dragging) return FALSE;
  // Only hides the image: the drag and its list live on until EndDrag, and DragEnter can show it
  // again.
  g_drag.visible = false;
  TellDragImage();
  return TRUE;
}

void ImageList_EndDrag() {
  if (!g_drag.dragging) return;
  ImageList_Destroy(g_drag.list);
  const bool wasVisible = g_drag.visible;
  // Cleared before the host is told, so it hears `visible` as false. A drag that was already
  // hidden ends without a call.
  g_drag = DragImageState();
  if (wasVisible) TellDragImage();
}

DragImageState CurrentDragImage() { return g_drag; }

// --- CImageList ---

namespace {
// Wrappers handed out by FromHandle, one per handle. The map owns them, so callers must not delete
// them.
std::map<HIMAGELIST, std::unique_ptr<CImageList>>& Temporaries() {
  static auto* temporaries = new std::map<HIMAGELIST, std::unique_ptr<CImageList>>;
  return *temporaries;
}
}  // namespace

CImageList::~CImageList() {
  if (!m_temporary) DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST list) {
  if (!Find(list)) return nullptr;
  // Stale temporaries of destroyed lists go as new ones are asked for.
  std::erase_if(Temporaries(), [](const auto& entry) { return !Find(entry.first); });
  auto& slot = Temporaries()[list];
  if (!slot) {
    slot = std::make_unique<CImageList>();
    slot->m_hImageList = list;
    // Keeps the destructor from destroying a list the wrapper merely refers to. Asking again for
    // the same live handle returns this same wrapper.
    slot->m_temporary = true;
  }
  return slot.get();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  // The old list goes first, so a failed creation leaves the object empty.
  DeleteImageList();
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  CBitmap bitmap;
  // A missing bitmap returns before the present list is touched.
  if (!bitmap.LoadBitmap(bitmapId)) return FALSE;
  BITMAP bm;
  bitmap.GetBitmap(&bm);
  // The bitmap's height becomes the image height: a 64 by 16 bitmap with `cx` 16 gives four images
  // of 16 by 16.
  if (!Create(cx, bm.bmHeight, ILC_COLOR32 | ILC_MASK, 0, grow)) return FALSE;
  return Add(&bitmap, mask) >= 0;
}

BOOL CImageList::Create(const char* bitmapName, int cx, int grow, COLORREF mask) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(bitmapName)) return FALSE;
  BITMAP bm;
  bitmap.GetBitmap(&bm);
  if (!Create(cx, bm.bmHeight, ILC_COLOR32 | ILC_MASK, 0, grow)) return FALSE;
  return Add(&bitmap, mask) >= 0;
}

BOOL CImageList::Create(CImageList* copyOf) {
  DeleteImageList();
  m_hImageList = copyOf ? ImageList_Duplicate(copyOf->m_hImageList) : nullptr;
  return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  ImageList_Destroy(m_hImageList);
  m_hImageList = nullptr;
  return TRUE;
}

BOOL CImageList::Attach(HIMAGELIST list) {
  // Refuses while a list is held, which would otherwise be lost. After success this object owns
  // the list.
  if (m_hImageList || !Find(list)) return FALSE;
  m_hImageList = list;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  // Ownership passes to the caller, who must now destroy the list.
  HIMAGELIST list = m_hImageList;
  m_hImageList = nullptr;
  return list;
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr,
                       mask ? static_cast<HBITMAP>(*mask) : nullptr);
}
int CImageList::Add(CBitmap* image, COLORREF mask) {
  return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, mask);
}
int CImageList::Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
int CImageList::Replace(int index, HICON icon) {
  return ImageList_ReplaceIcon(m_hImageList, index, icon);
}
BOOL CImageList::Remove(int index) { return ImageList_Remove(m_hImageList, index); }
COLORREF CImageList::SetBkColor(COLORREF color) {
  return ImageList_SetBkColor(m_hImageList, color);
}
BOOL CImageList::Draw(CDC* dc, int index, CPoint pt, UINT style) {
  return dc ? ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), pt.x, pt.y, style) : FALSE;
}
HICON CImageList::ExtractIcon(int index) { return ImageList_GetIcon(m_hImageList, index, 0); }
CSize CImageList::GetIconSize() const {
  // Zeros stay in place when the handle is unknown, giving an empty size.
  int cx = 0, cy = 0;
  ImageList_GetIconSize(m_hImageList, &cx, &cy);
  return CSize(cx, cy);
}

BOOL CImageList::BeginDrag(int index, CPoint hotSpot) {
  return ImageList_BeginDrag(m_hImageList, index, hotSpot.x, hotSpot.y);
}
BOOL CImageList::DragMove(CPoint pt) { return ImageList_DragMove(pt.x, pt.y); }
BOOL CImageList::DragShowNolock(BOOL show) { return ImageList_DragShowNolock(show); }
void CImageList::EndDrag() { ImageList_EndDrag(); }
