#pragma once
// Where drawn pictures are saved as image files: on screen the presenter, which paints the
// display list as it paints a window and writes the file; headless the recording service, which
// keeps what it was asked for and writes nothing (it has nothing to paint with).

#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/DisplayList.h"

struct SavedPicture {
  CString path;
  CSize size;
  std::shared_ptr<const DisplayList> picture;
};

class PictureService {
 public:
  virtual ~PictureService() = default;
  // Paints `picture` (device coordinates from 0, 0) into an image of `size` and writes it to
  // `path` as a Windows bitmap. False when nothing was written.
  virtual bool SaveBitmap(std::shared_ptr<const DisplayList> picture, CSize size,
                          const CString& path) = 0;
};

// The service in use: the one installed, else the process's recording service.
PictureService& GetPictureService();
// Installs a service (borrowed); null goes back to the process's recording service.
void SetPictureService(PictureService* service);

// Keeps every request; answers false (no file written) unless told otherwise.
class RecordingPictureService : public PictureService {
 public:
  bool SaveBitmap(std::shared_ptr<const DisplayList> picture, CSize size,
                  const CString& path) override;
  const std::vector<SavedPicture>& Requests() const { return m_requests; }
  void SetAnswer(bool answer) { m_answer = answer; }
  void Reset() { m_requests.clear(); }

 private:
  std::vector<SavedPicture> m_requests;
  bool m_answer = false;
};
