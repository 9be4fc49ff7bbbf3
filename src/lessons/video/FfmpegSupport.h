#pragma once

// Small helpers shared by the layer's FFmpeg code: owners that free FFmpeg's
// objects, error texts, and the library's log level. Included only by .cpp
// files, so that FFmpeg's headers stay out of the layer's interface.

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <juce_core/juce_core.h>

namespace tonequill::ffmpeg
{

struct FreeFrame { void operator() (AVFrame* f) const noexcept { av_frame_free (&f); } };
struct FreePacket { void operator() (AVPacket* p) const noexcept { av_packet_free (&p); } };
struct FreeCodec { void operator() (AVCodecContext* c) const noexcept { avcodec_free_context (&c); } };
struct FreeResampler { void operator() (SwrContext* s) const noexcept { swr_free (&s); } };
struct FreeScaler { void operator() (SwsContext* s) const noexcept { sws_freeContext (s); } };

using FramePtr = std::unique_ptr<AVFrame, FreeFrame>;
using PacketPtr = std::unique_ptr<AVPacket, FreePacket>;
using CodecPtr = std::unique_ptr<AVCodecContext, FreeCodec>;
using ResamplerPtr = std::unique_ptr<SwrContext, FreeResampler>;
using ScalerPtr = std::unique_ptr<SwsContext, FreeScaler>;

/** FFmpeg's text for an error code. */
inline juce::String errorText (int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror (code, text, sizeof (text));
    return juce::String (text);
}

/** Damaged films make FFmpeg log every broken packet; the layer reports
    failures through its own results instead. Any thread, idempotent. */
inline void quietenLibraryLog()
{
    static const bool once = [] { av_log_set_level (AV_LOG_FATAL); return true; }();
    juce::ignoreUnused (once);
}

/** The duration of a decoded frame in its stream's time base: FFmpeg 5.1 has
    it as pkt_duration, later versions as duration. */
inline int64_t frameDuration (const AVFrame& frame)
{
#if LIBAVUTIL_VERSION_MAJOR >= 58
    return frame.duration;
#else
    return frame.pkt_duration;
#endif
}

} // namespace tonequill::ffmpeg
