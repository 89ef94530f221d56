/*
 * Turns the command line into an Options value and prints the help text. ParseOptions walks the
 * arguments once, left to right: a plain switch sets its field, while an option with a value pulls
 * the next argument through a shared lambda that also moves the loop's index. The first problem
 * puts a message in the result's error and returns at once, leaving whatever was filled in before
 * it, so a caller has to test error before using the options. Parsing acts on nothing itself:
 * help, version and the rest are only recorded for the caller.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace app {
namespace {
// The menu screens --screen can open (the menu root knows the same names).
constexpr const char* kScreens[] = {"settings", "career", "freeride", "mission", "unlock",
                                    "cars",     "quests", "addmoney", "quit"};

// True only if the whole string is one number. from_chars stops at the first character that
// doesn't fit, so for "12x" it yields 12 but r.ptr is short of the end and the result is false. An
// empty string, a leading space or plus sign, and a value too big for long long fail as well. A
// minus sign is accepted, so callers check the range themselves, and out counts only when this
// returns true.
bool ToInt(const std::string& s, long long& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

// Expects the arguments without the program name, because args[0] is already matched against the
// options.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures i by reference: ++i consumes the value, and the loop's own increment then steps
        // past it. The next argument is taken whatever it looks like, so "--data-dir --headless"
        // names a folder "--headless". When nothing is left it sets the error itself, and the
        // branches only have to return.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                r.error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const auto v = value("a number of frames");
            long long n = 0;
            if (!v) return r;
            // The range is checked on the long long, before the cast to int could cut it. Refusing
            // negatives also keeps the default of -1 free to mean that no limit was given.
            if (!ToInt(*v, n) || n < 0 || n > 100000000) {
                r.error = "--frames needs a whole number from 0, not \"" + *v + "\"";
                return r;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--data-dir") {
            const auto v = value("a folder");
            if (!v) return r;
            o.dataDir = *v;
        } else if (a == "--config-dir") {
            const auto v = value("a folder");
            if (!v) return r;
            o.configDir = *v;
        } else if (a == "--seed") {
            const auto v = value("a number");
            long long n = 0;
            if (!v) return r;
            // 4294967295 is the largest 32-bit unsigned value, so the cast below keeps the number
            // intact. Zero is a valid seed, distinct from the empty optional.
            if (!ToInt(*v, n) || n < 0 || n > 4294967295LL) {
                r.error = "--seed needs a whole number from 0, not \"" + *v + "\"";
                return r;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--screenshot") {
            const auto v = value("a PNG file name");
            if (!v) return r;
            o.screenshot = *v;
        } else if (a == "--screen") {
            const auto v = value("a screen name");
            if (!v) return r;
            // Each const char* is compared with a std::string, so the text decides and not the
            // pointers.
            if (std::find(std::begin(kScreens), std::end(kScreens), *v) == std::end(kScreens)) {
                std::string names;
                // names is empty only on the first pass, which keeps a comma from leading the
                // list. Building it from kScreens keeps the message in step with what is accepted.
                for (const char* n : kScreens) names += std::string(names.empty() ? "" : ", ") + n;
                r.error = "--screen knows " + names + "; not \"" + *v + "\"";
                return r;
            }
            o.openScreen = *v;
        } else if (a == "--drive") {
            const auto v = value("a city: Location1 to Location4 (or 1 to 4)");
            if (!v) return r;
            std::string city = *v;
            // A single digit is short for the full name: "3" becomes "Location3". Anything else,
            // such as "5", stays as typed and fails the test below. The work is done on a copy so
            // that the message can quote the user's own text.
            if (city.size() == 1 && city[0] >= '1' && city[0] <= '4') city = "Location" + city;
            if (city != "Location1" && city != "Location2" && city != "Location3" && city != "Location4") {
                r.error = "--drive needs Location1 to Location4, not \"" + *v + "\"";
                return r;
            }
            o.drive = city;
        } else if (a == "--play") {
            const auto v = value("a city (Location1..4), then freeride or career K");
            if (!v) return r;
            std::string city = *v;
            if (city.size() == 1 && city[0] >= '1' && city[0] <= '4') city = "Location" + city;
            if (city != "Location1" && city != "Location2" && city != "Location3" && city != "Location4") {
                r.error = "--play needs Location1 to Location4, not \"" + *v + "\"";
                return r;
            }
            o.play = city;
            // A second pull from the same lambda, so the option spans several arguments: "--play 2
            // career 3" stores Location2, reads the mode, then pulls 3 as the mission, and i ends
            // on that last argument.
            const auto mode = value("freeride or career K");
            if (!mode) return r;
            if (*mode == "career") {
                const auto k = value("a mission number from 0");
                long long n = 0;
                if (!k) return r;
                if (!ToInt(*k, n) || n < 0 || n > 999) {
                    r.error = "--play ... career needs a mission number from 0, not \"" + *k + "\"";
                    return r;
                }
                o.career = true;
                o.mission = static_cast<int>(n);
            } else if (*mode != "freeride") {
                r.error = "--play needs freeride or career K after the city, not \"" + *mode + "\"";
                return r;
            }
        } else if (a == "--view") {
            const auto v = value("chase, far or bonnet");
            if (!v) return r;
            // The words become the indices 0, 1 and 2, which main hands on as the scene's camera
            // view.
            if (*v == "chase") {
                o.view = 0;
            } else if (*v == "far") {
                o.view = 1;
            } else if (*v == "bonnet") {
                o.view = 2;
            } else {
                r.error = "--view needs chase, far or bonnet, not \"" + *v + "\"";
                return r;
            }
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--size") {
            const auto v = value("a size such as 1280x720");
            if (!v) return r;
            const auto x = v->find('x');
            long long w = 0, h = 0;
            // The test for a missing x has to come first: npos + 1 wraps to 0, so "720" would
            // otherwise be read as both halves and pass as 720x720. The split is at the first x,
            // so "1280x720x2" leaves "720x2", which ToInt refuses.
            if (x == std::string::npos || !ToInt(v->substr(0, x), w) || !ToInt(v->substr(x + 1), h) || w < 320 ||
                h < 240 || w > 7680 || h > 4320) {
                r.error = "--size needs WIDTHxHEIGHT between 320x240 and 7680x4320, not \"" + *v + "\"";
                return r;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--dev") {
            o.development = true;
        } else if (a == "--fresh-profile") {
            o.freshProfile = true;
        } else if (a == "--list-notifications") {
            o.listNotifications = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later on the line still ends in an error
            // instead of the help.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            // Bare words land here too, since there are no positional arguments.
            r.error = "unknown option \"" + a + "\"";
            return r;
        }
    }
    return r;
}

// The stream is a parameter because help goes to standard output and the text after an error to
// standard error. The screen names and default size are written out by hand, so a change to
// kScreens or to the defaults in Options has to be repeated here.
void PrintUsage(std::ostream& out) {
    out << "Usage: zarvic [options]\n"
           "\n"
           "  --headless          run without a window or sound, on a fixed 1/60 s step, as fast as possible\n"
           "  --frames N          stop after N frames (default: run until the window closes)\n"
           "  --data-dir DIR      keep the profile and other saves in DIR\n"
           "                      (default: $XDG_DATA_HOME/zarvic or ~/.local/share/zarvic)\n"
           "  --config-dir DIR    keep the settings in DIR (default: $XDG_CONFIG_HOME/zarvic or ~/.config/zarvic)\n"
           "  --seed N            seed the random generator for a reproducible run\n"
           "  --screenshot FILE   write a PNG of the last frame (with --frames; needs a window, or\n"
           "                      SDL_VIDEODRIVER=offscreen without a display)\n"
           "  --size WxH          window size in pixels (default 1280x720)\n"
           "  --screen NAME       open a menu screen once the menu is up: settings, career, freeride,\n"
           "                      mission (Location1's), unlock (Location2's popup), cars, quests,\n"
           "                      addmoney or quit (for screenshots)\n"
           "  --drive LOCATION    development: go straight to a city (Location1..4) and drive in free ride\n"
           "  --play LOCATION freeride | --play LOCATION career K\n"
           "                      development: go straight to a city's free ride or career mission K\n"
           "  --demo              the car drives itself in free ride (with --play, that mission)\n"
           "  --view V            the city camera to start with: chase, far or bonnet (C switches)\n"
           "  --stats             frames as fast as they come; print the median frame time and draw calls\n"
           "  --dev               development build switches (debug start state, fresh profile)\n"
           "  --fresh-profile     with --dev: start from the default profile\n"
           "  --list-notifications  print the scheduled reminders and exit\n"
           "  --version           print the version and exit\n"
           "  -h, --help          print this help and exit\n";
}

}  // namespace app
