# Sourced by the Wine checks that open windows, once $DISPLAY names their X server.
# A Wine prefix's processes share the desktop of the first of them: when earlier
# checks left the prefix's server running, started without a display, no window
# can be made ("CreateWindow() failed") until it ends. It is ended here, so the
# processes that follow start a desktop on this display.
wine_meets_display() {
    wineserver -k 2>/dev/null
    wineserver -w
}
