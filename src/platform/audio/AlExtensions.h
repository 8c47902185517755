#pragma once
// OpenAL with the extension names the audio layer uses: OpenAL Soft's own header where there is
// one; the browser's OpenAL has none, so there the few values are given here (the loopback
// functions are looked up at run time and are absent there). The mapped buffers' names are given
// where the header lacks them (OpenAL Soft 1.19 offers them as AL_SOFTX_map_buffer, with no
// header); their functions are looked up at run time too.

#include <AL/al.h>
#include <AL/alc.h>

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_FLOAT_SOFT 0x1406
#define ALC_STEREO_SOFT 0x1501
#define ALC_HRTF_SOFT 0x1992
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif

#ifndef AL_SOFT_map_buffer
typedef unsigned int ALbitfieldSOFT;
#define AL_MAP_WRITE_BIT_SOFT 0x00000002
#define AL_MAP_PERSISTENT_BIT_SOFT 0x00000004
typedef void (*LPALBUFFERSTORAGESOFT)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei,
                                      ALbitfieldSOFT);
typedef void* (*LPALMAPBUFFERSOFT)(ALuint, ALsizei, ALsizei, ALbitfieldSOFT);
typedef void (*LPALUNMAPBUFFERSOFT)(ALuint);
typedef void (*LPALFLUSHMAPPEDBUFFERSOFT)(ALuint, ALsizei, ALsizei);
#endif
