/*
 * Hands out the installed picture service or a lazily created recording one, which is never
 * deleted and so outlasts its users.
 */
#include "platform/ui/draw/PictureService.h"

namespace {
PictureService* g_installedPictureService = nullptr;
}  // namespace

PictureService& GetPictureService() {
  static RecordingPictureService* fallback = new RecordingPictureService;
  return g_installedPictureService ? *g_installedPictureService : *fallback;
}

void SetPictureService(PictureService* service) { g_installedPictureService = service; }

bool RecordingPictureService::SaveBitmap(std::shared_ptr<const DisplayList> picture, CSize size,
                                         const CString& path) {
  // The request is kept whatever the answer, and shares the picture.
  m_requests.push_back({path, size, std::move(picture)});
  return m_answer;
}
