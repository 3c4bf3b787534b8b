#include "toywindow/RoomMapping.h"

#include <algorithm>

namespace toywindow {

RoomMapping::RoomMapping(Rect area, double roomWidth, double roomHeight) {
    if (roomWidth > 0.0 && roomHeight > 0.0 && area.w > 0.0f && area.h > 0.0f)
        scale_ = std::min(area.w / roomWidth, area.h / roomHeight);
    const float w = static_cast<float>(roomWidth * scale_);
    const float h = static_cast<float>(roomHeight * scale_);
    floor_ = {area.x + (area.w - w) / 2.0f, area.y + (area.h - h) / 2.0f, w, h};
}

Point RoomMapping::ToWindow(sim::Vec2 metres) const {
    return {floor_.x + static_cast<float>(metres.x * scale_),
            floor_.y + floor_.h - static_cast<float>(metres.y * scale_)};
}

sim::Vec2 RoomMapping::ToRoom(Point pixels) const {
    return {(pixels.x - floor_.x) / scale_, (floor_.y + floor_.h - pixels.y) / scale_};
}

}  // namespace toywindow
