#pragma once
// CGridMemDC: the grid paints into this memory DC the size of the target's clip box, which is
// copied to the target in one blit when it goes; a printer DC is drawn on directly.

#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"

class CGridMemDC : public CDC {
 public:
  explicit CGridMemDC(CDC* target);
  ~CGridMemDC() override;
  CGridMemDC(const CGridMemDC&) = delete;
  CGridMemDC& operator=(const CGridMemDC&) = delete;

 private:
  CDC* m_target;
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap = nullptr;
  CRect m_rect;
  bool m_offScreen;
};
