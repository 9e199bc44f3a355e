// The window build on a real X display: a private Xvfb server that the test starts itself, SDL's
// x11 video driver, and mouse events that go through SDL's event queue and the App's translation
// from window points to touches, exactly as a player's clicks do.
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/Screen.h"
#include "game/menus/BtPower.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/powers/FireBall.h"
#include "game/powers/PowerManager.h"
#include "tests/e2e/GameFixture.h"

#include <SDL2/SDL.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using namespace e2e;
using States = Orvel::Game::States;
using Orvel::OvBehaviour;

namespace {

// An Xvfb server (1280x1000) on the first free display, listening on its local socket only. It picks the
// number itself (-displayfd), so tests running side by side never race for one.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) {
            _error = "no pipe";
            return;
        }
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1000x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (_pid < 0) {
            close(fds[0]);
            _error = "fork failed";
            return;
        }
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 15000) == 1) {
            char c;
            if (read(fds[0], &c, 1) != 1) break;
            if (c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            _error = "Xvfb did not start (not installed, or it refused to run)";
            Stop();
            return;
        }
        _display = ":" + number;
    }
    ~Xvfb() { Stop(); }
    const std::string& Display() const { return _display; }
    const std::string& Error() const { return _error; }

private:
    void Stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    pid_t _pid = -1;
    std::string _display, _error;
};

class WindowTest : public GameFixture {
protected:
    void SetUp() override {
        server = std::make_unique<Xvfb>();
        if (server->Display().empty()) GTEST_SKIP() << "no X server for the window test: " << server->Error();
        setenv("DISPLAY", server->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        pictureMode = es::AppMode::Window;
    }
    void TearDown() override {
        GameFixture::TearDown();
        server.reset();
    }

    // One frame as the program runs it: SDL's events, the world, the picture.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            app->PollEvents();
            Orvel::Screen::width = app->PixelWidth();
            Orvel::Screen::height = app->PixelHeight();
            auto& input = tw->world.Service<es::Input>();
            input.SetScreenSize(app->PixelWidth(), app->PixelHeight());
            input.Inject(app->Events());
            Step();
            app->SwapBuffers();
        }
    }
    // A left-button event at a point of the game's area (pixels, origin bottom-left), as SDL
    // reports a mouse: in window points from the top.
    void Mouse(Uint32 type, es::Vec2 at) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        const es::PixelRect& area = app->GameArea();
        int x = static_cast<int>((at.x + float(area.x)) * float(w) / float(pw));
        int y = static_cast<int>((float(ph) - at.y - float(area.y)) * float(h) / float(ph));
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window);
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(window);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Click(es::Component* widget) {
        ASSERT_NE(widget, nullptr);
        es::Rect r = widget->GetComponent<es::ui::RectTransform>()->screenRect();
        es::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        Mouse(SDL_MOUSEBUTTONDOWN, centre);
        Frame();
        Mouse(SDL_MOUSEBUTTONUP, centre);
        Frame(2);
    }
    // The hero's shots flying (or parked under the trash), on the player's side.
    int HeroShots() const {
        std::vector<Orvel::FireBall*> balls;
        game()->trash->GetComponentsInChildren(balls, false);
        int n = 0;
        for (auto* b : balls)
            n += b->gameObject()->layer == es::LayerMask::NameToLayer("Player");
        return n;
    }

    std::unique_ptr<Xvfb> server;
};

TEST_F(WindowTest, MouseClicksPlayDragsTheJoystickAndFires) {
    Start(true);
    ASSERT_EQ(app->Mode(), es::AppMode::Window);
    EXPECT_LE(app->PixelHeight(), 900) << "the window fits 90% of the display's height";
    EXPECT_LT(app->PixelWidth(), app->PixelHeight()) << "and keeps its portrait shape";
    Frame(3);
    ASSERT_EQ(game()->state(), States::Home);
    Click(game()->menuHome->bPlay.Get());
    ASSERT_EQ(game()->state(), States::Playing) << "a click on PLAY starts the level";
    Frame(30);

    Orvel::PlayerCharacter* hero = OvBehaviour::PLAYER->character.Get();
    ASSERT_NE(hero, nullptr);
    // The fire button arms the element: the hero takes the power from the fire source beside him.
    auto* fire = game()->menuGame->ButtonPower->Child(0)->GetComponent<Orvel::BtPower>();
    ASSERT_NE(fire, nullptr);
    Click(fire->btPowerType.Get());
    for (int frame = 0; frame < 60 && hero->powerManager()->storedPowers().empty(); ++frame)
        Frame();
    ASSERT_FALSE(hero->powerManager()->storedPowers().empty()) << "the click armed the fire power";

    // A thumb on the lower middle of the screen, pushed up and to the right, held, and lifted.
    es::Vec3 start = hero->transform()->position();
    es::Vec2 thumb{app->PixelWidth() * 0.5f, app->PixelHeight() * 0.42f};
    Mouse(SDL_MOUSEBUTTONDOWN, thumb);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Mouse(SDL_MOUSEMOTION, thumb + es::Vec2(4.0f * i, 8.0f * i));
        Frame();
    }
    Frame(20);
    Mouse(SDL_MOUSEBUTTONUP, thumb + es::Vec2(40, 80));
    Frame(2);
    es::Vec3 moved = hero->transform()->position() - start;
    EXPECT_GT(moved.z, 0.5f) << "pushed up: the hero walks forward";
    EXPECT_GT(moved.x, 0.2f) << "and to the right";

    // Standing, the armed hero fires at the nearest enemy on his own.
    int shots = 0;
    for (int frame = 0; frame < 240 && shots == 0; ++frame) {
        Frame();
        shots = HeroShots();
    }
    EXPECT_GT(shots, 0) << "no shot in 4 s after the fire button";
}

TEST_F(WindowTest, ALandscapeWindowShowsThePortraitGameBetweenBars) {
    Start(true);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1200, 700);
    for (int i = 0; i < 200 && app->GameArea().height != 700; ++i) {
        SDL_Delay(5);
        Frame();
    }
    const es::PixelRect area = app->GameArea();
    ASSERT_EQ(area.height, 700) << "the window never took its new size";
    EXPECT_EQ(app->PixelWidth(), area.width);
    EXPECT_LT(area.width, 700) << "portrait";
    EXPECT_GT(area.x, 0) << "centred between bars";
    Frame(2);
    // A click on a bar is no touch; PLAY, now in the middle of the window, still answers.
    Mouse(SDL_MOUSEBUTTONDOWN, {-20, 300});
    app->PollEvents();
    EXPECT_TRUE(app->Events().empty()) << "a press on the left bar";
    Mouse(SDL_MOUSEBUTTONUP, {-20, 300});
    Frame();
    Click(game()->menuHome->bPlay.Get());
    EXPECT_EQ(game()->state(), States::Playing);
}

} // namespace
