/*
 * Cuts a sound into encoder-sized frames and streams the resulting packets to disk. writeMp3 opens
 * the codec, shapes one reusable frame to fit it, sends each block through Encoder::send, then
 * sends null to drain what the encoder still holds. The target is replaced only after all of this
 * has succeeded.
 */
#include "Mp3Writer.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace tonequill
{

namespace
{
    constexpr int kBitRate = 128000;

    struct Encoder
    {
        AVCodecContext* context = nullptr;
        AVFrame* frame = nullptr;
        AVPacket* packet = nullptr;

        // Covers every early return of writeMp3; these FFmpeg calls accept pointers that are still
        // null.
        ~Encoder()
        {
            av_packet_free (&packet);
            av_frame_free (&frame);
            avcodec_free_context (&context);
        }

        /** Sends one frame (null: the end) and writes every packet it gives back. */
        bool send (const AVFrame* input, juce::OutputStream& out)
        {
            if (avcodec_send_frame (context, input) < 0)
                return false;

            for (;;)
            {
                // Reading until EAGAIN leaves the encoder ready for the next frame. A frame may
                // yield no packet at all; after the null frame the loop ends on AVERROR_EOF
                // instead.
                const auto received = avcodec_receive_packet (context, packet);

                if (received == AVERROR (EAGAIN) || received == AVERROR_EOF)
                    return true;

                if (received < 0)
                    return false;

                const auto written = out.write (packet->data, (size_t) packet->size);
                av_packet_unref (packet);

                if (! written)
                    return false;
            }
        }
    };
}

bool writeMp3 (const juce::AudioBuffer<float>& sound, int sampleRate, const juce::File& target)
{
    const auto* codec = avcodec_find_encoder_by_name ("libmp3lame");

    if (codec == nullptr)
        return false;

    Encoder encoder;
    encoder.context = avcodec_alloc_context3 (codec);
    encoder.frame = av_frame_alloc();
    encoder.packet = av_packet_alloc();

    if (encoder.context == nullptr || encoder.frame == nullptr || encoder.packet == nullptr)
        return false;

    auto* context = encoder.context;
    context->bit_rate = kBitRate;
    context->sample_rate = sampleRate;
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->thread_count = 1;
    av_channel_layout_default (&context->ch_layout, 1);

    if (avcodec_open2 (context, codec, nullptr) < 0)
        return false;

    auto* frame = encoder.frame;
    // The encoder sets frame_size in avcodec_open2, and av_frame_get_buffer needs size, format and
    // layout filled in first.
    frame->nb_samples = context->frame_size;
    frame->format = context->sample_fmt;
    frame->sample_rate = sampleRate;

    if (av_channel_layout_copy (&frame->ch_layout, &context->ch_layout) < 0 || av_frame_get_buffer (frame, 0) < 0)
        return false;

    juce::TemporaryFile temporary (target);
    {
        // This block closes the stream before the temporary file is moved over the target.
        juce::FileOutputStream out (temporary.getFile());

        if (out.failedToOpen())
            return false;

        const auto* samples = sound.getReadPointer (0);
        const auto length = sound.getNumSamples();

        for (int start = 0; start < length; start += context->frame_size)
        {
            // The encoder may still refer to the previous buffer; if so, the frame gets a new one
            // before it is refilled.
            if (av_frame_make_writable (frame) < 0)
                return false;

            auto* data = reinterpret_cast<float*> (frame->data[0]);
            // Silence fills up the last frame: at a frame_size of 1152, 2500 samples go as 1152,
            // 1152 and 196 plus 956 zeros.
            const auto count = juce::jmin (context->frame_size, length - start);
            std::copy (samples + start, samples + start + count, data);
            std::fill (data + count, data + context->frame_size, 0.0f);
            frame->pts = start;

            if (! encoder.send (frame, out))
                return false;
        }

        if (! encoder.send (nullptr, out))
            return false;

        // Buffered bytes may fail only on reaching the disk, so the status is read after the
        // flush.
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace tonequill
