// The game in a desktop window (SDL2): steps the session with the real elapsed time,
// draws the scene's draw list, plays its sounds and feeds it input.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "DemoWalkers.h"
#include "DesktopFrame.h"
#include "DesktopOptions.h"
#include "DesktopScript.h"
#include "game/BenchArmy.h"
#include "game/FrameDriver.h"
#include "game/GameSession.h"
#include "game/SaveFiles.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Scene.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/services/FileLock.h"
#include "platform/services/SaveStore.h"
#include "platform/services/SaveTransfer.h"

namespace {

constexpr double kFixedStep = DesktopFrame::kFixedStep;

// Closing as a phone would: the app loses focus, goes to the background, then is saved; then
// the save is copied where --export-save asks. False when the copy failed.
bool CloseGame(GameSession& session, const DesktopOptions& options) {
    // Close comes first so that the export below copies the newest save. A failed save is reported
    // for the main scene alone and does not alter the result; the export decides that.
    if (!session.Close() && session.scene() && session.scene()->Name() == "MainScene")
        std::fprintf(stderr, "foundry: the game could not be saved (see the warning above)\n");
    if (options.exportSave.empty()) return true;
    std::string report;
    bool ok = SaveFiles::ExportTo(session, options.exportSave, report);
    std::fprintf(stderr, "foundry: %s\n", report.c_str());
    return ok;
}

// --import-save, then the settings screen's export and import in the save folder.
bool SetUpSaveFiles(GameSession& session, const DesktopOptions& options,
                    const std::string& saveDir) {
    // RunGame calls this before it loads a scene, so the game starts from the imported save; a
    // failed import stops the start.
    if (!options.importSave.empty()) {
        std::string report;
        bool ok = SaveFiles::ImportFrom(session, options.importSave, report);
        std::fprintf(stderr, "foundry: %s\n", report.c_str());
        if (!ok) return false;
    }
    SaveTransfer& transfer = session.runtime().saveTransfer;
    if (!saveDir.empty())
        transfer.SetBackend(std::make_unique<FileSaveTransfer>(transfer, saveDir));
    return true;
}

// Reads back what has been drawn but not yet presented, so call it before SDL_RenderPresent, after
// which the back buffer's content is undefined. w and h are renderer pixels, not window units. A
// failed read skips the PNG, and the surface is freed either way.
bool SavePng(SDL_Renderer* renderer, int w, int h, const std::string& path) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "foundry: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

// The same measure as DesktopFrame::Size, for the benchmark, which runs without a DesktopFrame.
void OutputSize(SDL_Window* window, SDL_Renderer* renderer, int& w, int& h, float& pixelScale) {
    SDL_GetRendererOutputSize(renderer, &w, &h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    pixelScale = ww > 0 ? static_cast<float>(w) / ww : 1;
}

GameSession::Options SessionOptions(const DesktopOptions& o) {
    GameSession::Options so;
    so.assets = o.assets;
    so.seed = o.seed;
    so.echoLog = true;
    so.echoWarningsOnly = !o.verbose;
    so.launchDate = DateTime::LocalNow();  // offline income counts real time away
    // main locks the folder resolved from the same option; the two must agree, or the lock would
    // guard another folder than the one in use.
    so.saveDir = SaveStore::ResolveFolder(o.saveDir);
    return so;
}

// Plays one game and returns the process's exit code: 0 for a good end, 1 for a failure, 2 for a
// script that does not load. The session is declared before the frame and driver objects that
// refer to it, so it is destroyed after them.
int RunGame(const DesktopOptions& options, SDL_Window* window, SDL_Renderer* renderer) {
    const GameSession::Options sessionOptions = SessionOptions(options);
    GameSession session(sessionOptions);
    if (!SetUpSaveFiles(session, options, sessionOptions.saveDir)) return 1;
    // Demo walkers override the scene option with the main scene. The load has to succeed before
    // the next line, which dereferences the scene.
    if (!session.LoadScene(options.walkers > 0 ? "MainScene" : options.scene)) return 1;
    AddDemoWalkers(*session.scene(), options.walkers, options.seed);

    DesktopScript script;
    if (!options.script.empty()) {
        std::string error;
        if (!script.Load(options.script, error)) {
            std::fprintf(stderr, "foundry: %s\n", error.c_str());
            return 2;
        }
    }
    // Just a screenshot run uses fixed steps, which makes its game time depend on the frame count
    // alone: 60 frames are one second. A script without one runs on real time.
    const bool fixedSteps = !options.screenshot.empty();
    DesktopFrame frames(session, window, renderer, fixedSteps);
    FrameDriver driver(session, frames.CanCompose());

    // Taken after loading, so a script's seconds do not include it.
    const auto start = std::chrono::steady_clock::now();
    for (long frame = 1;; ++frame) {
        const FrameDriver::End end = driver.Frame(frames);
        if (end == FrameDriver::End::Stopped) return CloseGame(session, options) ? 0 : 1;
        const int w = frames.LastSize().width, h = frames.LastSize().height;
        // Frames count from 1, so 60 means after the sixtieth; 0 or less still takes the first.
        // The picture is read before the present further down.
        if (fixedSteps && frame >= options.frames)
            return SavePng(renderer, w, h, options.screenshot) ? 0 : 1;
        if (!options.script.empty()) {
            double since =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Runs between drawing and presenting, so a screenshot step can still read this frame.
            // The size callback takes window units, as SDL_SetWindowSize does.
            auto result = script.Advance(
                since, session, driver.shown(), frames.PixelScale(),
                [&](const std::string& file) { return SavePng(renderer, w, h, file); },
                [&](int ww, int wh) { SDL_SetWindowSize(window, ww, wh); });
            if (result != DesktopScript::Result::Running) {
                // Stored first, because inside the && below a failed script would skip the
                // closing, and with it the save and the export.
                bool exported = CloseGame(session, options);
                return result == DesktopScript::Result::Done && exported ? 0 : 1;
            }
        }
        // A frame the battery saver leaves undrawn presents nothing: the last one stays up.
        if (end == FrameDriver::End::Shown) SDL_RenderPresent(renderer);
        frames.WaitForNextFrame();
    }
}

// Times the main scene with a growing army and prints one row a count. Each count gets its own
// session, renderer and builder, so neither walkers nor cached pictures carry over into the next
// row.
int RunBench(const DesktopOptions& options, SDL_Window* window, SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    int w, h;
    float pixelScale;
    OutputSize(window, renderer, w, h, pixelScale);
    std::printf("desktop frame, %s renderer, %dx%d, %d frames each (ms per frame)\n", info.name, w,
                h, options.benchFrames);
    std::printf("walkers of the real army on their routes, each one cashed in replaced at once\n");
    std::printf("%8s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n", "walkers", "on view", "items", "frame",
                "step", "list", "draw", "present", "fps", "list %");
    for (int count : options.benchWalkers) {
        DesktopOptions quiet = options;
        GameSession::Options so = SessionOptions(quiet);
        so.echoLog = false;
        GameSession session(so);
        if (!session.LoadMainScene()) return 1;
        session.Step(kFixedStep);
        Scene& scene = *session.scene();
        BenchArmy army(scene, count, options.seed);
        SdlRenderer draw(renderer, session.runtime().resources, session.runtime().log);
        DrawListBuilder builder = FrameDriver::MakeBuilder(session.runtime(), draw.CanCompose());
        DrawList list;
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::duration d) {
            return std::chrono::duration<double, std::milli>(d).count();
        };
        double step = 0, build = 0, paint = 0, present = 0;
        // The first stride rasterises every sprite and composes every walker's poses once.
        const int warmup = 60;
        // Frames before warmup run in full but are not summed; with the default 120 this makes 180
        // frames, of which the last 120 count.
        for (int f = 0; f < warmup + options.benchFrames; ++f) {
            SDL_Event e;
            // Empties the queue so that the system does not take the window for hung; the events
            // themselves are dropped.
            while (SDL_PollEvent(&e)) {
            }
            // Five readings bound four intervals without gaps: step with refill, list, draw and
            // present. Event polling stays outside all of them.
            auto t0 = Clock::now();
            session.Step(kFixedStep);
            army.Refill();
            auto t1 = Clock::now();
            builder.Build(scene, w, h, list);
            auto t2 = Clock::now();
            draw.Draw(list);
            auto t3 = Clock::now();
            SDL_RenderPresent(renderer);
            auto t4 = Clock::now();
            if (f < warmup) continue;
            step += ms(t1 - t0);
            build += ms(t2 - t1);
            paint += ms(t3 - t2);
            present += ms(t4 - t3);
        }
        // Sums of 240, 120, 600 and 240 ms over 120 frames give a frame of 10 ms, so 100 fps, with
        // the list at 1 ms or 10%.
        double n = options.benchFrames, frame = (step + build + paint + present) / n;
        // The times are means, but the walkers on view and the items are those of the last frame's
        // list.
        std::printf("%8d %8zu %8zu %8.2f %8.2f %8.2f %8.2f %8.2f %8.1f %7.1f%%\n", count,
                    list.characters, list.items.size(), frame, step / n, build / n, paint / n,
                    present / n, 1000 / frame, 100 * build / n / frame);
        std::fflush(stdout);
    }
    return 0;
}

// A message the player must see before the game gives up: on stderr, and in a box where a
// display shows one (not on the dummy or offscreen drivers of tests and screenshots).
void TellPlayer(const std::string& text) {
    std::fprintf(stderr, "foundry: %s\n", text.c_str());
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null while no video driver is running; strcmp must not see that.
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
        return;
    // A sentence a line: the box does not wrap its text.
    std::string box;
    // Splits at "; " and makes a sentence of each part: "folder in use; close the other game"
    // becomes "Folder in use." and "Close the other game." on two lines. The cut + 2 steps over
    // the separator.
    for (size_t start = 0;;) {
        size_t cut = text.find("; ", start);
        std::string sentence = text.substr(start, cut == std::string::npos ? cut : cut - start);
        if (!sentence.empty())
            sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
        box += sentence + ".";
        if (cut == std::string::npos) break;
        box += "\n";
        start = cut + 2;
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Undead Foundry", box.c_str(), nullptr);
}

}  // namespace

// Sets up SDL, the save folder's lock, the window and the renderer in that order, runs the game or
// the benchmark, and tears down in reverse. Exit code 2 stands for a command line that cannot be
// read, 1 for a failed start or run.
int main(int argc, char** argv) {
    std::string error;
    auto options = ParseDesktopOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "foundry: %s\n%s", error.c_str(), DesktopUsage());
        return 2;
    }
    if (options->help) {
        std::printf("%s", DesktopUsage());
        return 0;
    }
    // The benchmark draws in software unless asked otherwise, which leaves the graphics card and
    // vsync out of its figures.
    bool software = options->software || (options->bench && !options->defaultRenderer);
    if (software) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // SDL reads this hint when a texture is created, so it has to be set before the first one; "1"
    // is linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "foundry: no video: %s\n", SDL_GetError());
        return 1;
    }
    // Held until the game has closed and saved: one game per save folder.
    FileLock folderLock;
    // Comes after SDL_Init, because TellPlayer needs a video driver to show its box. With no save
    // folder there is nothing to lock, and the game runs on.
    if (const std::string saveDir = SaveStore::ResolveFolder(options->saveDir); !saveDir.empty()) {
        std::string report;
        if (!SaveFiles::LockFolder(saveDir, folderLock, report)) {
            TellPlayer(report);
            SDL_Quit();
            return 1;
        }
        // A lock that was taken may still come with something to report.
        if (!report.empty()) std::fprintf(stderr, "foundry: %s\n", report.c_str());
    }
    TTF_Init();
    SDL_Window* window = SDL_CreateWindow("Undead Foundry", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options->width, options->height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "foundry: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Uint32 flags =
        software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    // Where no accelerated renderer can be made, software drawing still gives a game, though
    // without vsync; WaitForNextFrame then does the pacing.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "foundry: no renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // Both functions destroy their sessions and SDL drawing helpers before they return, so those
    // are gone when the renderer is destroyed below.
    int rc =
        options->bench ? RunBench(*options, window, renderer) : RunGame(*options, window, renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return rc;
}
