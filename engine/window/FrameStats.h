#pragma once
// What --stats prints: the CPU time of each frame (the world's frame and the drawing commands,
// without the wait for the display) and the draw calls it issued.
#include <string>

namespace engine {

class FrameStats {
public:
    // cpuMs: the whole frame; drawMs: the part of it spent issuing the drawing.
    void add(double cpuMs, double drawMs, int drawCalls, int triangles);
    // Summary since the last reset: "<label>: N frames, cpu A ms avg (B max, drawing C), D draw
    // calls avg (E max), T triangles".
    std::string summary(const std::string& label) const;
    void reset() { *this = FrameStats(); }

    long long frames() const { return frames_; }
    double averageCpuMs() const { return frames_ ? cpuTotal_ / double(frames_) : 0; }
    double maxCpuMs() const { return cpuMax_; }
    double averageDrawMs() const { return frames_ ? drawMsTotal_ / double(frames_) : 0; }
    double averageDrawCalls() const { return frames_ ? double(drawTotal_) / double(frames_) : 0; }
    int maxDrawCalls() const { return drawMax_; }
    int lastDrawCalls() const { return drawLast_; }
    int lastTriangles() const { return trianglesLast_; }

private:
    long long frames_ = 0;
    double cpuTotal_ = 0, cpuMax_ = 0, drawMsTotal_ = 0;
    long long drawTotal_ = 0;
    int drawMax_ = 0, drawLast_ = 0, trianglesLast_ = 0;
};

}  // namespace engine
