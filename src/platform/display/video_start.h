#pragma once
// SDL's video started ahead of the window. Connecting to the display takes tens of
// milliseconds on X11; started first, that time overlaps other start-up work (the game opens
// its preference store meanwhile), and the window opened later finds video running. Failing
// is quiet: opening the window then fails and says why.
namespace platform {

class VideoStart {
  public:
    VideoStart();
    // Gives up this hold on SDL's video (SDL stops with its last user).
    ~VideoStart();
    VideoStart(const VideoStart&) = delete;
    VideoStart& operator=(const VideoStart&) = delete;

    bool started() const { return started_; }

  private:
    bool started_ = false;
};

}  // namespace platform
