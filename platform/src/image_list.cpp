// The image list of small masked icons.
#include "platform/graphics.h"

TCustomImageList::TCustomImageList(int width, int height) : width_(width), height_(height) {}
TCustomImageList::~TCustomImageList() = default;
