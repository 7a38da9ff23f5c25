// The native counterpart of timer-gaps: sleeps 15 ms at a time and prints
// each wake-up that came more than 30 ms after the last.
//   sleep-gaps SECONDS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    using Clock = std::chrono::steady_clock;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    const auto start = Clock::now();
    auto previous = start;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        const auto now = Clock::now();
        const double gapMs = std::chrono::duration<double, std::milli>(now - previous).count();
        const double at = std::chrono::duration<double>(now - start).count();
        if (gapMs > 30) std::printf("at %6.1f s a gap of %6.1f ms\n", at, gapMs);
        previous = now;
        if (at >= seconds) return 0;
    }
}
