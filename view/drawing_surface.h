// The small drawing surface that the field view draws on, in field units
// through the view mapping. The window implements it with QPainter; tests
// implement it as a recorder.
#pragma once

namespace zandova {

class SuperficieDesenho {
public:
    virtual ~SuperficieDesenho() = default;
};

} // namespace zandova
