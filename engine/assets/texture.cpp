#include "engine/assets/texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>

#include "engine/assets/pixel_decoding.h"
#include "engine/assets/texture_decoding.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/files.h"

namespace yume {

namespace {

uint32_t be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

bool pngSize(const std::string& b, int& w, int& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 24 || b.compare(0, 8, std::string(reinterpret_cast<const char*>(sig), 8)) != 0) return false;
    auto* p = reinterpret_cast<const unsigned char*>(b.data());
    w = static_cast<int>(be32(p + 16));
    h = static_cast<int>(be32(p + 20));
    return w > 0 && h > 0;
}

bool jpegSize(const std::string& b, int& w, int& h) {
    auto* p = reinterpret_cast<const unsigned char*>(b.data());
    size_t n = b.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
    size_t i = 2;
    while (i + 9 < n) {
        if (p[i] != 0xFF) return false;
        unsigned char marker = p[i + 1];
        if (marker == 0xFF) { ++i; continue; }
        size_t len = (size_t(p[i + 2]) << 8) | p[i + 3];
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            h = (p[i + 5] << 8) | p[i + 6];
            w = (p[i + 7] << 8) | p[i + 8];
            return w > 0 && h > 0;
        }
        if (len < 2) return false;
        i += 2 + len;
    }
    return false;
}

} // namespace

bool readImageSize(const std::string& bytes, int& width, int& height) {
    return pngSize(bytes, width, height) || jpegSize(bytes, width, height);
}

Ptr<Texture> Texture::createFromFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return nullptr;
    std::string head(65536, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    int w = 0, h = 0;
    Ptr<Texture> t(new Texture());
    t->_path = fullPath;
    if (!readImageSize(head, w, h)) {
        // Another format SDL_image knows: decode now to learn the size.
        t->_surface = IMG_Load(fullPath.c_str());
        if (!t->_surface) {
            log("#### cannot read image %s", fullPath.c_str());
            return nullptr;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(t->_surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(t->_surface);
        t->_surface = rgba;
        if (!rgba) return nullptr;
        w = rgba->w;
        h = rgba->h;
    }
    t->_pixelSize = {static_cast<float>(w), static_cast<float>(h)};
    return t;
}

Ptr<Texture> Texture::createFromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    Ptr<Texture> t(new Texture());
    t->_surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!t->_surface) return nullptr;
    t->_pixelSize = {static_cast<float>(t->_surface->w), static_cast<float>(t->_surface->h)};
    return t;
}

Texture::~Texture() {
    if (_surface) SDL_FreeSurface(_surface);
}

Size Texture::getContentSize() const {
    float s = Director::shared().getContentScaleFactor();
    return {_pixelSize.width / s, _pixelSize.height / s};
}

SDL_Surface* Texture::getSurface() {
    if (_decoding) _decoding->await(*this);
    if (_surface || _decodeFailed) return _surface;
    if (!decodePixels()) log("#### cannot decode image %s", _path.c_str());
    return _surface;
}

bool Texture::decodePixels() {
    if (_surface) return true;
    if (_decodeFailed || _path.empty()) return false;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(_pixelSize.width),
                                                         static_cast<int>(_pixelSize.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (pixels && decodeInto(pixels->pixels, pixels->pitch)) {
        _surface = pixels;
        return true;
    }
    if (pixels) SDL_FreeSurface(pixels);
    _decodeFailed = true;
    return false;
}

bool Texture::decodeInto(void* pixels, int pitch) const {
    return isFromFile() && decodeImageInto(_path, static_cast<int>(_pixelSize.width),
                                           static_cast<int>(_pixelSize.height), pixels, pitch);
}

void Texture::releasePixels() {
    if (!_surface || !isFromFile()) return;
    SDL_FreeSurface(_surface);
    _surface = nullptr;
}

size_t Texture::pixelBytes() const {
    return _surface ? static_cast<size_t>(_surface->pitch) * static_cast<size_t>(_surface->h) : 0;
}

TextureCache& TextureCache::shared() {
    static TextureCache instance;
    return instance;
}

std::vector<Ptr<Texture>> TextureCache::allBySize() const {
    std::vector<Ptr<Texture>> all;
    for (auto& [path, texture] : _textures) all.push_back(texture);
    auto area = [](const Ptr<Texture>& t) { return t->getPixelSize().width * t->getPixelSize().height; };
    std::sort(all.begin(), all.end(), [&](const Ptr<Texture>& a, const Ptr<Texture>& b) {
        return area(a) != area(b) ? area(a) > area(b) : a->getPath() < b->getPath();
    });
    return all;
}

Ptr<Texture> TextureCache::addImage(const std::string& nameOrPath) {
    std::string path = FileUtils::shared().fullPathForFilename(nameOrPath);
    if (path.empty()) return nullptr;
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second;
    Ptr<Texture> t = Texture::createFromFile(path);
    if (t) _textures[path] = t;
    return t;
}

void TextureCache::replaceImage(const std::string& fullPath) {
    auto it = _textures.find(fullPath);
    if (it == _textures.end()) return;
    Ptr<Texture> fresh = Texture::createFromFile(fullPath);
    if (fresh) {
        it->second = fresh;
    } else {
        _textures.erase(it);
    }
}

} // namespace yume
