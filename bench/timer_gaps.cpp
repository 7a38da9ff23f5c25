// A bare window with a 15 ms timer, nothing else: prints each gap between
// timer messages longer than 30 ms, to tell the platform's stalls from
// Corvane's. Plain Win32, no framework.
//   timer-gaps SECONDS
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

LARGE_INTEGER frequency, start, previous;
double seconds = 60;

double Since(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER) return ::DefWindowProcA(window, message, wParam, lParam);
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    const double gapMs = Since(previous, now) * 1000;
    if (gapMs > 30) std::printf("at %6.1f s a gap of %6.1f ms\n", Since(start, now), gapMs);
    std::fflush(stdout);
    previous = now;
    if (Since(start, now) >= seconds) ::PostQuitMessage(0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) seconds = std::atof(argv[1]);
    ::QueryPerformanceFrequency(&frequency);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.lpszClassName = "TimerGaps";
    ::RegisterClassA(&windowClass);
    HWND window = ::CreateWindowA("TimerGaps", "timer gaps", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  200, 100, nullptr, nullptr, nullptr, nullptr);
    ::QueryPerformanceCounter(&start);
    previous = start;
    ::SetTimer(window, 1, 15, nullptr);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) ::DispatchMessageA(&msg);
    return 0;
}
