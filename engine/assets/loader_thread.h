#pragma once
// The threads picture loaders decode on, from the window backend: SDL's own on the desktop
// (the decoders keep their error text in SDL's per-thread storage, which only SDL's threads give
// back when they end); none in the browser, where every picture is decoded when first read.
namespace yume {

struct LoaderThread;
// Null when no thread can be started here.
LoaderThread* startLoaderThread(int (*run)(void*), void* argument);
void joinLoaderThread(LoaderThread* thread);
// Readies the decoders once, before any loader thread races to do it.
void prepareDecoders();

} // namespace yume
