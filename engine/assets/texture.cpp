#include "engine/assets/texture.h"

#include "engine/assets/picture_budget.h"
#include "engine/assets/texture_loader.h"
#include "engine/core/log.h"
#include "engine/nodes/director.h"
#include "engine/services/files.h"

namespace yume {

namespace {

// Enough for the header of any PNG and of most JPEGs; a JPEG whose frame header lies further
// (behind large metadata) is read whole for it.
constexpr size_t kHeaderBytes = 65536;

bool isUnder(const std::string& path, const std::string& dir) {
    return !dir.empty() && path.compare(0, dir.size(), dir) == 0;
}

// What the writable directory holds (downloads) is never the resources' own, wherever it lies.
bool isResourceFile(const std::string& fullPath) {
    const FileUtils& files = FileUtils::shared();
    return isUnder(fullPath, files.getResourceRoot()) && !isUnder(fullPath, files.getWritablePath());
}

// A share of the picture budget for a picture from outside the resources, making room by letting
// go of unused pictures if it must; false (with a log line) when there is none.
bool takeShare(const std::string& fullPath, size_t bytes) {
    PictureBudget& budget = PictureBudget::shared();
    if (budget.take(bytes)) return true;
    TextureCache::shared().forgetUnusedPictures();
    if (budget.take(bytes)) return true;
    log("#### %s needs %zu MB decoded, more than is left of the %zu MB held for pictures from outside the "
        "resources (%zu MB in use); not loaded",
        fullPath.c_str(), (bytes + (1u << 20) - 1) >> 20, budget.limit() >> 20, budget.held() >> 20);
    return false;
}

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
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    const bool budgeted = !isResourceFile(fullPath);
    if (budgeted && !takeShare(fullPath, bytes)) return nullptr;
    Ptr<Texture> t(new Texture());
    t->_path = fullPath;
    t->_pixelSize = {static_cast<float>(w), static_cast<float>(h)};
    if (budgeted) t->_budgetBytes = bytes;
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
    if (_budgetBytes) PictureBudget::shared().giveBack(_budgetBytes);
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

bool Texture::decodes() {
    if (_loader) _loader->await(*this);
    if (_surface || _pixelsLetGo) return true;
    if (!decodePixels()) return false;
    releasePixels();
    return true;
}

bool Texture::decodePixels() {
    if (_surface) return true;
    if (_decodeFailed || _path.empty()) return false;
    // Read again, bounded, and its header checked again: the file may have changed since. A
    // picture of another size than the one taken into account (and budgeted) is not used.
    const FileBytes file = readRegularFile(_path, kMaxImageFileBytes);
    if (file.ok()) _surface = decodeImage(file.bytes);
    if (_surface && (_surface->w != static_cast<int>(_pixelSize.width) ||
                     _surface->h != static_cast<int>(_pixelSize.height))) {
        freePixelImage(_surface);
        _surface = nullptr;
    }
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
    // The resolved path is the key, so different names for one file share a texture. Failures are
    // not stored, and a later call tries again.
    std::string path = FileUtils::shared().fullPathForFilename(nameOrPath);
    if (path.empty()) return nullptr;
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second;
    Ptr<Texture> t = Texture::createFromFile(path);
    if (t) _textures[path] = t;
    return t;
}

void TextureCache::replaceImage(const std::string& fullPath) {
    if (!_textures.count(fullPath)) return;
    // Making room for the new picture may let go of the old one (and of other entries).
    Ptr<Texture> fresh = Texture::createFromFile(fullPath);
    if (fresh) {
        _textures[fullPath] = fresh;
    } else {
        _textures.erase(fullPath);
    }
}

void TextureCache::forgetUnusedPictures() {
    std::erase_if(_textures, [](const auto& entry) {
        const Texture& t = *entry.second;
        return t.budgetBytes() > 0 && t.getReferenceCount() == 1;
    });
}

} // namespace yume
