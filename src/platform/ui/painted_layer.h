#pragma once

#include "platform/ui/canvas.h"

#include <skaldo/layer.h>

#include <functional>
#include <utility>

namespace skaldo {

/** A layer that shows what a function draws. The function runs only when the layer is rendered. */
class PaintedLayer : public Layer {
public:
    using Painter = std::function<void(Canvas&, const Layer&)>;

    explicit PaintedLayer(ViewRect frame, Painter painter = {}) : Layer(frame), painter_(std::move(painter)) {}

    void setPainter(Painter painter) { painter_ = std::move(painter); }

protected:
    void paint(Canvas& canvas) const override
    {
        if (painter_)
            painter_(canvas, *this);
    }

private:
    Painter painter_;
};

} // namespace skaldo
