// The functions of tarnel_web.js, the browser side of this platform layer.
// Pointers returned as int are malloc'd by the browser side; the caller frees them.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// Straight RGBA of PNG bytes, or 0 with the reason written into `why`.
void* tarnel_web_decode_png(const uint8_t* bytes, size_t length, int* width, int* height, char* why, size_t whyCapacity);
// A gzip or zlib stream unpacked, or 0 when it is broken or unpacks to over maxBytes.
void* tarnel_web_inflate(const uint8_t* bytes, size_t length, size_t maxBytes, size_t* unpacked);
void* tarnel_web_encode_png(const uint8_t* rgba, int width, int height, int* length);
int tarnel_web_font_usable(const char* path);
// Pixels, 0 when nothing is drawn, or (void*)-1 when the font cannot be used; size[0..1] = w, h.
void* tarnel_web_text(const char* utf8, const char* fontPath, float fontSize, int alignment, int* size);
char* tarnel_web_xml_tree(const char* text, size_t length);

int tarnel_web_sound_known(const char* path);
int tarnel_web_music_play(const char* path, int loop, float volume);
void tarnel_web_music_stop();
void tarnel_web_music_pause();
void tarnel_web_music_resume();
void tarnel_web_music_volume(float volume);
int tarnel_web_music_ended();
int tarnel_web_effect_play(const char* path, int loop, float volume, unsigned id);
void tarnel_web_effect_stop(unsigned id);
void tarnel_web_effect_stop_all();
int tarnel_web_effect_playing(unsigned id);
void tarnel_web_effects_volume(float volume);

char* tarnel_web_language();
void tarnel_web_share(const char* path, const char* name);
void tarnel_web_persist();
}
