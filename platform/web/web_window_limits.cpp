// The window's size limits and shape on the web: the canvas fills the page
// as the page's style has it, unless the program limits its size or
// shape; then it is the largest size within them inside the page, centred
// on it, and the page scrolls where a minimum is larger than the page. In
// fullscreen the browser's own style of a fullscreen element wins over
// this one, and the canvas covers the screen.
#include "core/platform.h"

#include <emscripten.h>

// The canvas's place: `width` x `height` CSS pixels, centred on the page;
// or, where not `limited`, the page's style alone.
EM_JS(void, SetCanvasBox, (int width, int height, int limited), {
    var style = Module['canvas'].style;
    var page = document.documentElement;
    var over = limited && (width > page.clientWidth || height > page.clientHeight);
    page.style.overflow = document.body.style.overflow = over ? 'auto' : '';
    style.position = limited ? 'absolute' : '';
    style.width = limited ? width + 'px' : '';
    style.height = limited ? height + 'px' : '';
    style.left = limited ? Math.max(0, (page.clientWidth - width) / 2) + 'px' : '';
    style.top = limited ? Math.max(0, (page.clientHeight - height) / 2) + 'px' : '';
});

using CanvasPlacer = void (*)(int, int);

// The canvas placed by `place`, given the page's size in CSS pixels, now
// and whenever the page's size changes; the canvas's buffer then follows
// its new size (FollowCanvasSize).
EM_JS(void, FollowPageSize, (CanvasPlacer place), {
    var page = document.documentElement;
    if (!Module['vantrelPlaceCanvas']) {
        addEventListener('resize', function() { Module['vantrelPlaceCanvas'](); });
    }
    Module['vantrelPlaceCanvas'] = function() {
        wasmTable.get(place)(page.clientWidth, page.clientHeight);
    };
    Module['vantrelPlaceCanvas']();
});

namespace vantrel {

namespace {

void PlaceCanvas(int pageWidth, int pageHeight)
{
    if (!WindowSizeLimited()) {
        SetCanvasBox(0, 0, 0);
        return;
    }
    LimitWindowSize(pageWidth, pageHeight);
    SetCanvasBox(pageWidth, pageHeight, 1);
}

// Told once: a page with no limits keeps the page's style untouched.
bool placed = false;

} // namespace

void KeepWindowLimits()
{
    if (placed || WindowSizeLimited()) {
        placed = true;
        FollowPageSize(PlaceCanvas);
    }
}

} // namespace vantrel
