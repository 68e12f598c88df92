#pragma once
// Drag and drop between windows. A drag (COleDataSource::DoDragDrop) runs the model's own drag
// loop: the mouse is captured, every move asks the drop target under the cursor (the window's
// registered COleDropTarget, or its nearest registered ancestor's) what the drop would do, and
// releasing the button drops there; Esc cancels. The loop owns the keyboard while it runs.
//
// The drag service hears of each drag as it starts: on screen the presenter, in tests a script
// that moves and releases the mouse (ScriptedDragDrop). Drops from other programs come in
// through ExternalDragOver/ExternalDrop (or SimulateDrop), their blocks bounded in size.

#include <memory>
#include <string>

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/draw/GdiHandles.h"

class COleDropTarget;
class FormatData;

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;
constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000;
// OnDropEx's answer for "not handled here: call OnDrop".
constexpr DROPEFFECT DROPEFFECT_NOTHANDLED = static_cast<DROPEFFECT>(-1);

// The most one block dropped from another program may hold: 1 MiB.
constexpr std::size_t kMaxExternalDropBytes = std::size_t{1} << 20;

class DragDropService {
 public:
  virtual ~DragDropService() = default;
  // A drag from `source` has begun and the drag loop runs; the service may move and release
  // the mouse (or cancel) from here.
  virtual void OnDragStarted(HWND source) = 0;
};

// The service in use: the one installed, else the process's scripted service.
DragDropService& GetDragDropService();
// Installs a service (borrowed); null goes back to the process's scripted service.
void SetDragDropService(DragDropService* service);

namespace DragDrop {
// Runs a drag of `data` allowing `allowed` effects; the effect of the drop, DROPEFFECT_NONE when
// it was cancelled, dropped nowhere or refused. One drag at a time: a second one gets NONE.
DROPEFFECT RunDrag(std::shared_ptr<const FormatData> data, DROPEFFECT allowed, HWND source);
bool InProgress();
// Ends the drag in progress without a drop.
void CancelDrag();

// A drag from another program over the screen point: the target's answer (NONE when it has no
// target or the data is refused). A block above kMaxExternalDropBytes is refused, with the
// reason in `error`, and no target hears of it.
DROPEFFECT ExternalDragOver(const FormatData& data, CPoint screen, DWORD keyState,
                            DROPEFFECT allowed, std::string* error = nullptr);
void ExternalDragLeave();
DROPEFFECT ExternalDrop(const FormatData& data, CPoint screen, DWORD keyState, DROPEFFECT allowed,
                        std::string* error = nullptr);
// A whole drop from another program at a point of `target`'s client area: enter, over, drop.
DROPEFFECT SimulateDrop(const FormatData& data, HWND target, CPoint client, DWORD keyState = 0x0001,
                        DROPEFFECT allowed = DROPEFFECT_COPY, std::string* error = nullptr);

// --- The targets (COleDropTarget registers itself) ---
bool RegisterTarget(HWND window, COleDropTarget* target);
void RevokeTarget(COleDropTarget* target);
// The target of `window` or of its nearest registered ancestor; `registered` gets its window.
COleDropTarget* FindTarget(HWND window, HWND* registered = nullptr);
}  // namespace DragDrop
