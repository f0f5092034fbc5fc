/*
 * Shows the machine in an SDL window and plays its speaker. init brings up SDL video, creates a
 * hidden, resizable window and a renderer, and tries to open audio. start shows the window.
 * present redraws only when the ShownState snapshot differs from the machine or a relevant blink
 * phase has turned. pumpInput turns SDL events into keyboard entries, full-screen toggles and
 * screenshots. Frames come from the same RenderText and RenderGraphics used for PNG output and are
 * streamed into a texture scaled to fit the window. The speaker frequency reaches the audio thread
 * through an atomic read by SquareWave.
 */
#include "platform/frontend/sdl/sdl_frontend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

#include "platform/frontend/screen_image.h"
#include "platform/frontend/sdl/sdl_keys.h"
#include "platform/pc/machine.h"

namespace durnax {
namespace {

// The VGA blinks text at about 1.9 Hz and the cursor twice as fast.
constexpr Uint32 kBlinkHalfPeriodMs = 267;
constexpr Uint32 kCursorHalfPeriodMs = 133;
constexpr int kAudioRate = 44100;
// About an eighth of the 16-bit sample range.
constexpr Sint16 kAmplitude = 4000;

// The speaker's square wave, generated on SDL's audio thread from the frequency the
// program set last.
struct SquareWave {
  std::atomic<unsigned> hz{0};
  // Position within one cycle of the wave, from 0 up to 1.
  double phase = 0;  // audio thread only

  static void Callback(void* self, Uint8* stream, int length) {
    auto* wave = static_cast<SquareWave*>(self);
    auto* out = reinterpret_cast<Sint16*>(stream);
    // length is in bytes, and each 16-bit mono sample takes two.
    int samples = length / 2;
    // The frequency is read once per callback, so a change is heard from the next buffer.
    unsigned hz = wave->hz.load(std::memory_order_relaxed);
    for (int i = 0; i < samples; ++i) {
      // A zero frequency gives silence and leaves the phase where it stood.
      if (hz == 0) {
        out[i] = 0;
        continue;
      }
      out[i] = wave->phase < 0.5 ? kAmplitude : static_cast<Sint16>(-kAmplitude);
      // The phase advances by hz/44100 cycles per sample. At 441 Hz that is 0.01, a period of 100
      // samples with the first 50 high.
      wave->phase += static_cast<double>(hz) / kAudioRate;
      // Only the fractional part is kept, so the phase stays below 1.
      if (wave->phase >= 1.0) wave->phase -= static_cast<int>(wave->phase);
    }
  }
};

// Everything that decides what the window shows; a redraw happens only when it changes.
struct ShownState {
  TextVideo video;
  std::array<VgaPlanes::Rgb, 16> palette{};
  std::array<std::array<std::uint8_t, VgaPlanes::kPlaneBytes>, 4> planes{};
  bool blinkVisible = true;
  // The cursor's blink phase at the last draw.
  bool cursorPhase = true;
};

std::string TimeStampedName() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  // A name from local time to the second, relative to the working directory.
  std::strftime(name, sizeof name, "durnax-%Y%m%d-%H%M%S.png", &local);
  return name;
}

// Points standard error at /dev/null while it lives: libraries under SDL (the sound
// system's, the desktop's) write their complaints there directly.
class QuietStandardError {
 public:
  QuietStandardError() {
    // Flushing first sends anything already buffered to the real stream before the swap.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Standard error is redirected only when the old descriptor was saved, so the destructor can
    // put it back.
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    // Without a saved descriptor, nothing was redirected.
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

class SdlFrontend : public Frontend {
 public:
  ~SdlFrontend() override { shutDown(); }

  bool init(std::string* error, bool allowInvisible) {
    // Nearest-neighbour scaling keeps the font's pixels sharp when the picture is enlarged.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    {
      // The guard ends at the closing brace, so standard error is restored before any later
      // message.
      QuietStandardError quiet;
      if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(error, "SDL video: ");
    }
    videoUp_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // Drivers that render nowhere visible are refused unless the caller allows it.
    if (!allowInvisible && !SdlDriverShowsWindows(driver)) {
      if (error) *error = std::string("SDL's video driver \"") + driver + "\" shows no window";
      shutDown();
      return false;
    }
    // Example: usable bounds of 1920x1040 give min(3, 2) = 2 and a 1280x800 window; at scale 1 the
    // height is raised from 400 to 480.
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
      scale = WindowScaleFor(usable.w, usable.h, kTextImageWidth, kTextImageHeight);
    // At least as high as the graphics screen, which then needs no shrinking.
    window_ = SDL_CreateWindow("DURNAX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kTextImageWidth * scale,
                               std::max(kTextImageHeight * scale, VgaPlanes::kHeight),
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    // fail records SDL's message and tears down whatever was created so far.
    if (!window_) return fail(error, "SDL window: ");
    SDL_SetWindowMinimumSize(window_, kTextImageWidth, kTextImageHeight);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // Falls back to the software renderer when no default one can be created.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(error, "SDL renderer: ");
    // With DURNAX_WINDOW_SHOT set, every drawn frame is also saved to that file.
    if (const char* shot = std::getenv("DURNAX_WINDOW_SHOT"); shot && *shot) shotFile_ = shot;
    // Audio failure does not fail init.
    openAudio();
    return true;
  }

  void start(Machine&) override {
    // The window stays hidden from init until this call.
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    dirty_ = true;
  }

  void present(Machine& machine) override {
    Uint32 ticks = SDL_GetTicks();
    // At 600 ticks the blink phase is 600/267 = 2, an even number, so blinking text shows.
    bool blink = (ticks / kBlinkHalfPeriodMs) % 2 == 0;
    bool cursor = (ticks / kCursorHalfPeriodMs) % 2 == 0;
    // Nothing is drawn when nothing that affects the picture has changed.
    if (!dirty_ && !changed(machine, blink, cursor)) return;
    // The snapshot records the state about to be drawn, so the next comparison is against it.
    remember(machine, blink, cursor);
    ScreenRenderOptions options;
    options.blinkVisible = blink;
    options.cursor = cursor;
    std::uint8_t mode = machine.video.mode;
    if (mode == TextVideo::kModeGraphics)
      RenderGraphics(machine.vga, image_);
    else
      RenderText(machine.video, options, image_);
    draw();
    dirty_ = false;
  }

  void pumpInput(Machine& machine) override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          machine.requestClose();
        case SDL_KEYDOWN: {
          // Key presses give keys, the full-screen toggle or a screenshot. Held-key repeats are
          // ignored for the toggle and the screenshot only.
          SdlKeyAction action = MapSdlKey(event.key.keysym.sym, event.key.keysym.mod);
          if (action.kind == SdlKeyAction::Kind::kKey)
            machine.keyboard.push(action.key);
          else if (action.kind == SdlKeyAction::Kind::kToggleFullScreen && !event.key.repeat)
            toggleFullScreen();
          else if (action.kind == SdlKeyAction::Kind::kScreenshot && !event.key.repeat)
            screenshotRequested_ = true, dirty_ = true;
          break;
        }
        // Typed characters arrive as UTF-8 text and may map to several keys.
        case SDL_TEXTINPUT:
          if (SdlTextSuppressed(static_cast<Uint16>(SDL_GetModState()))) break;
          for (KeyPair key : MapSdlText(event.text.text)) machine.keyboard.push(key);
          break;
        case SDL_WINDOWEVENT:
          // Any window event, such as a resize or exposure, forces a full redraw.
          dirty_ = true;
          break;
        default:
          break;
      }
    }
    // A requested screenshot is taken now: dirty_ makes present draw, and draw saves the picture.
    if (screenshotRequested_) present(machine);
  }

  // The audio thread picks up the new frequency at its next callback.
  void toneChanged(unsigned hz) override { wave_.hz.store(hz, std::memory_order_relaxed); }

  void stop(Machine&) override {
    wave_.hz.store(0);
    if (window_) SDL_HideWindow(window_);
  }

 private:
  bool fail(std::string* error, const char* what) {
    if (error) *error = std::string(what) + SDL_GetError();
    shutDown();
    return false;
  }

  // Without a sound device the speaker is silent; the complaints of the sound libraries on
  // the way are not the user's business.
  void openAudio() {
    QuietStandardError quiet;
    // If the audio subsystem fails, audio_ stays 0 and the speaker stays silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audioUp_ = true;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // With no changes allowed, SDL converts to the requested format, so the callback can rely on
    // 44100 Hz 16-bit mono.
    want.samples = 512;
    want.callback = &SquareWave::Callback;
    want.userdata = &wave_;
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // Unpausing starts the callback.
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
  }

  void shutDown() {
    // Resources are released in reverse order of creation and each handle is reset, so a second
    // call, from the destructor after fail, releases nothing twice.
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioUp_ = false;
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp_ = false;
  }

  bool changed(const Machine& m, bool blink, bool cursor) const {
    // Without a snapshot, the first frame always counts as changed.
    if (!shown_) return true;
    const ShownState& s = *shown_;
    const TextVideo& v = m.video;
    if (v.mode != s.video.mode) return true;
    if (v.mode == TextVideo::kModeGraphics) {
      for (int i = 0; i < 16; ++i) {
        const VgaPlanes::Rgb &a = m.vga.palette[i], &b = s.palette[i];
        if (a.r != b.r || a.g != b.g || a.b != b.b) return true;
      }
      // In graphics mode only the palette and the planes matter; text memory and the blink phases
      // are ignored.
      return m.vga.planes != s.planes;
    }
    if (v.memory != s.video.memory || v.cursorColumn != s.video.cursorColumn ||
        v.cursorRow != s.video.cursorRow || v.cursorStart != s.video.cursorStart ||
        v.cursorEnd != s.video.cursorEnd)
      return true;
    // A new blink phase matters only if some attribute byte, at the odd offsets of text memory,
    // has blink bit 7 set.
    if (blink != s.blinkVisible) {
      for (int i = 1; i < TextVideo::kBytes; i += 2)
        if (v.memory[i] & 0x80) return true;
    }
    // A new cursor phase matters only while the cursor is visible.
    return cursor != s.cursorPhase && v.cursorVisible();
  }

  void remember(const Machine& m, bool blink, bool cursor) {
    if (!shown_) shown_ = std::make_unique<ShownState>();
    shown_->video = m.video;
    shown_->blinkVisible = blink;
    shown_->cursorPhase = cursor;
    if (m.video.mode == TextVideo::kModeGraphics) {
      // Planes and palette are copied only in graphics mode, the only mode that compares them.
      shown_->planes = m.vga.planes;
      shown_->palette = m.vga.palette;
    }
  }

  void toggleFullScreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // Desktop full screen keeps the display mode, and FitPicture scales the picture into it.
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
  }

  void draw() {
    // The texture is recreated when the picture size changes, as between text at 640x400 and
    // graphics at 640x480.
    if (!texture_ || textureW_ != image_.width || textureH_ != image_.height) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                   image_.width, image_.height);
      textureW_ = image_.width;
      textureH_ = image_.height;
      // If creation fails the frame is skipped, and the null texture makes the next draw try
      // again.
      if (!texture_) return;
    }
    // The pitch is three bytes per pixel across the row.
    SDL_UpdateTexture(texture_, nullptr, image_.pixels.data(), image_.width * 3);
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ww, &wh);
    // The picture's place in the window, which may be larger than the picture.
    const PictureRect fit = FitPicture(ww, wh, image_.width, image_.height);
    const SDL_Rect dest{fit.x, fit.y, fit.w, fit.h};
    // Clearing to black fills the bars around the fitted picture.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    // Screenshots are read back before SDL_RenderPresent, while the frame is still in the render
    // target.
    if (screenshotRequested_) {
      screenshotRequested_ = false;
      saveShot(dest, TimeStampedName());
    }
    if (!shotFile_.empty()) saveShot(dest, shotFile_);
    SDL_RenderPresent(renderer_);
  }

  // Reads the picture back from the window and samples it at the screen's own size.
  void saveShot(const SDL_Rect& dest, const std::string& path) {
    // Holds the fitted picture at its size in the window, three bytes per pixel.
    std::vector<std::uint8_t> window(static_cast<std::size_t>(dest.w) * dest.h * 3);
    if (SDL_RenderReadPixels(renderer_, &dest, SDL_PIXELFORMAT_RGB24, window.data(), dest.w * 3) !=
        0)
      return;
    RgbImage shot(image_.width, image_.height);
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        // Nearest sampling back to the screen's own size: with a destination 1280 pixels wide and
        // a 640-pixel picture, x maps to window column 2x.
        const std::size_t wx = static_cast<std::size_t>(x) * dest.w / shot.width;
        const std::size_t wy = static_cast<std::size_t>(y) * dest.h / shot.height;
        const std::uint8_t* p = &window[(wy * dest.w + wx) * 3];
        std::uint8_t* q = shot.at(x, y);
        q[0] = p[0];
        q[1] = p[1];
        q[2] = p[2];
      }
    std::string ignored;
    WritePng(path, shot, &ignored);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0;
  int textureH_ = 0;
  SDL_AudioDeviceID audio_ = 0;
  bool videoUp_ = false;
  bool audioUp_ = false;
  SquareWave wave_;
  std::unique_ptr<ShownState> shown_;
  RgbImage image_;
  // Forces the next present to draw whatever the snapshot says.
  bool dirty_ = true;
  bool screenshotRequested_ = false;
  // Empty when no per-frame file is wanted.
  std::string shotFile_;
};

}  // namespace

bool SdlDriverShowsWindows(const char* driverName) {
  // A missing driver name counts as showing no window.
  if (!driverName) return false;
  const std::string_view name = driverName;
  return name != "offscreen" && name != "dummy";
}

PictureRect FitPicture(int windowWidth, int windowHeight, int width, int height) {
  if (width <= 0 || height <= 0 || windowWidth <= 0 || windowHeight <= 0) return {0, 0, 0, 0};
  int w = width, h = height;
  // Whole-number scaling when the picture fits. For example, a 1000x700 window holds 640x400 once,
  // placed at (180, 150).
  if (const int scale = std::min(windowWidth / width, windowHeight / height); scale >= 1) {
    w = width * scale;
    h = height * scale;
  } else if (static_cast<long long>(windowWidth) * height <=
             static_cast<long long>(windowHeight) * width) {
    w = windowWidth;
    h = static_cast<int>(static_cast<long long>(height) * windowWidth / width);
  } else {
    h = windowHeight;
    w = static_cast<int>(static_cast<long long>(width) * windowHeight / height);
  }
  return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

int WindowScaleFor(int usableWidth, int usableHeight, int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  // Never below 1, even when the display is smaller than the picture.
  return std::max(1, std::min(usableWidth / width, usableHeight / height));
}

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Without either display variable, SDL is not even tried.
  if (!(x && *x) && !(wayland && *wayland)) return false;
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool shows = SdlDriverShowsWindows(SDL_GetCurrentVideoDriver());
  // The probe shuts video down again, leaving SDL as it found it.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shows;
}

std::unique_ptr<Frontend> MakeSdlFrontend(std::string* error, bool allowInvisible) {
  auto frontend = std::make_unique<SdlFrontend>();
  // On failure the result is null and init has filled in the error.
  if (!frontend->init(error, allowInvisible)) return nullptr;
  return frontend;
}

}  // namespace durnax
