/*
 * Accumulates totals, maxima and latest values frame by frame and formats them as one line, with
 * averages computed only when asked for and given as zero before the first frame.
 */
#include "engine/window/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void FrameStats::add(double cpuMs, double drawMs, int drawCalls, int triangles) {
    ++frames_;
    cpuTotal_ += cpuMs;
    drawMsTotal_ += drawMs;
    cpuMax_ = std::max(cpuMax_, cpuMs);
    drawTotal_ += drawCalls;
    drawMax_ = std::max(drawMax_, drawCalls);
    drawLast_ = drawCalls;
    trianglesLast_ = triangles;
}

std::string FrameStats::summary(const std::string& label) const {
    char text[256];
    // Output is cut to the buffer, at most 255 characters, so a very long label loses the figures
    // at the end.
    std::snprintf(text, sizeof text,
                  "%s: %lld frames, cpu %.2f ms avg (%.2f max, drawing %.2f), %.1f draw calls avg (%d max), %d triangles",
                  label.c_str(), frames_, averageCpuMs(), cpuMax_, averageDrawMs(), averageDrawCalls(), drawMax_,
                  trianglesLast_);
    return text;
}

}  // namespace engine
