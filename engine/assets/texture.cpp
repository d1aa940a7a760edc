#include "engine/assets/texture.h"

#include "engine/assets/texture_loader.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/files.h"

namespace yume {

namespace {

// Enough for the header of any PNG and of most JPEGs; a JPEG whose frame header lies further
// (behind large metadata) is read whole for it.
constexpr size_t kHeaderBytes = 65536;

} // namespace

Ptr<Texture> Texture::createFromFile(const std::string& fullPath) {
    FileBytes head = readFileStart(fullPath, kHeaderBytes);
    if (!head.ok()) {
        log("#### image %s %s; not loaded", fullPath.c_str(), head.problem(kHeaderBytes).c_str());
        return nullptr;
    }
    int w = 0, h = 0;
    ImageHeader header = checkImageHeader(head.bytes, w, h);
    if (header == ImageHeader::NotAnImage && head.bytes.size() == kHeaderBytes && isJpegStart(head.bytes)) {
        head = readRegularFile(fullPath, kMaxImageFileBytes);
        header = head.ok() ? checkImageHeader(head.bytes, w, h) : ImageHeader::NotAnImage;
    }
    if (header == ImageHeader::NotAnImage) {
        log("#### %s is not a PNG or JPEG picture; not loaded", fullPath.c_str());
        return nullptr;
    }
    if (header == ImageHeader::TooLarge) {
        log("#### %s is %d x %d pixels, more than %d x %d; not loaded", fullPath.c_str(), w, h, kMaxImageSide,
            kMaxImageSide);
        return nullptr;
    }
    Ptr<Texture> t(new Texture());
    t->_path = fullPath;
    t->_pixelSize = {static_cast<float>(w), static_cast<float>(h)};
    return t;
}

Ptr<Texture> Texture::createFromSurface(PixelImage* surface) {
    if (!surface) return nullptr;
    Ptr<Texture> t(new Texture());
    t->_surface = surface;
    t->_pixelSize = {static_cast<float>(t->_surface->w), static_cast<float>(t->_surface->h)};
    return t;
}

Texture::~Texture() {
    if (_surface) freePixelImage(_surface);
}

Size Texture::getContentSize() const {
    float s = Director::shared().getContentScaleFactor();
    return {_pixelSize.width / s, _pixelSize.height / s};
}

void Texture::want() {
    if (_loader || _surface || _decodeFailed || _pixelsLetGo || !isFromFile()) return;
    if (TextureLoader* loader = TextureLoader::active()) loader->want(*this);
}

PixelImage* Texture::getSurface() {
    if (_loader) _loader->await(*this);
    if (!decodePixels() && !_failureLogged) {
        _failureLogged = true;
        log("#### cannot decode image %s", _path.c_str());
    }
    return _surface;
}

bool Texture::decodePixels() {
    if (_surface) return true;
    if (_decodeFailed || _path.empty()) return false;
    // Read again, bounded, and its header checked again: the file may have changed since.
    const FileBytes file = readRegularFile(_path, kMaxImageFileBytes);
    if (file.ok()) _surface = decodeImage(file.bytes);
    if (!_surface) _decodeFailed = true;
    return _surface != nullptr;
}

void Texture::releasePixels() {
    if (!hasPixels() || !isFromFile()) return;
    freePixelImage(_surface);
    _surface = nullptr;
    _pixelsLetGo = true;
}

size_t Texture::pixelBytes() const {
    return hasPixels() ? static_cast<size_t>(_surface->pitch) * static_cast<size_t>(_surface->h) : 0;
}

TextureCache& TextureCache::shared() {
    static TextureCache instance;
    return instance;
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
