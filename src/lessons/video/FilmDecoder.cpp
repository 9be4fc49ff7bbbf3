/*
 * Turns a film file into a stream of picture and sound events. open() builds a complete State and
 * installs it once everything has succeeded; seek() then positions the demuxer and arms the
 * dropping of early frames, and next() moves packets through the decoders until one yields
 * something. A picture event leaves its frame in pictureFrame, which convertPicture() reads, and a
 * sound event leaves its samples in soundFrame. Both frames are reused, so the caller takes what
 * it needs before calling next() again. Times are in seconds from the film's own start, with the
 * container's start offset removed.
 */
#include "lessons/video/FilmDecoder.h"
#include <atomic>
#include <sys/stat.h>
#include <cmath>
#include "lessons/video/FfmpegSupport.h"
#include "lessons/video/FramePool.h"

namespace tonequill
{

namespace
{
    // Pictures larger than this are refused at load: the frame pool holds a
    // few of them, and no lesson film comes near it.
    constexpr int kMaxPixels = 3840 * 2160;
    // next() hands control back after this many decoder steps, so that the
    // thread sees stop requests while a seek drops frames.
    constexpr int kStepsPerCall = 64;
    // Widths that swscale's fast colour conversion handles whole.
    constexpr int kFastScalerStep = 16;

    juce::Result fail (const juce::String& message) { return juce::Result::fail (message); }
}

// Everything that belongs to one open film. Keeping it in one object means that a failed open()
// releases it all by letting the object go.
struct FilmDecoder::State
{
    ~State()
    {
        // Null when the container was not opened, since avformat_open_input() frees the context
        // itself on failure.
        if (format != nullptr)
            avformat_close_input (&format);
    }

    AVFormatContext* format = nullptr;
    ffmpeg::CodecPtr picture, sound;
    // Stream indices in the container; -1 means none, and hasSound() relies on that.
    int pictureStream = -1, soundStream = -1;
    AVRational pictureBase { 1, 1 }, soundBase { 1, 1 };
    // The origin is the container's start time in seconds; it is subtracted from timestamps and
    // added back when seeking. A duration of 0 means unknown.
    double origin = 0.0, duration = 0.0, framesPerSecond = 25.0;
    int width = 0, height = 0;

    ffmpeg::PacketPtr packet { av_packet_alloc() };
    // The candidate keeps the latest frame dropped by a seek, in case the film ends before a frame
    // reaches the target.
    ffmpeg::FramePtr pictureFrame { av_frame_alloc() }, candidate { av_frame_alloc() }, soundFrame { av_frame_alloc() };
    ffmpeg::ScalerPtr scaler;
    // The colour settings last given to the scaler; -1 means none yet, which forces them to be
    // set.
    int scalerColourspace = -1, scalerRange = -1;

    // The three ends come separately: the file can be used up while the decoders still hold
    // frames.
    bool demuxEnded = false, pictureEnded = false, soundEnded = false;
    bool dropping = false, haveCandidate = false;
    double target = 0.0;
    double pictureStart = 0.0, pictureEnd = 0.0, candidateStart = 0.0, candidateEnd = 0.0;
    // The end of the latest picture, dropped or not, which stands in as the start time of a frame
    // without a timestamp.
    double lastPictureEnd = 0.0, soundStart = 0.0;
    std::atomic<int> soundPackets { 0 };

    double framePeriod() const { return 1.0 / framesPerSecond; }

    // Converts stream ticks to film seconds. With a time base of 1/90000 and an origin of 1.4 s,
    // timestamp 306000 is 3.4 s in the container and 2.0 s in the film. A frame without a duration
    // is taken to last one frame period.
    void timesOf (const AVFrame& frame, double& start, double& end) const
    {
        const auto ts = frame.best_effort_timestamp;
        start = ts == AV_NOPTS_VALUE ? lastPictureEnd : (double) ts * av_q2d (pictureBase) - origin;
        const auto ticks = ffmpeg::frameDuration (frame);
        end = start + (ticks > 0 ? (double) ticks * av_q2d (pictureBase) : framePeriod());
    }

    /** A decoded picture: true when it is to be shown, false when a seek drops it. */
    bool takePicture()
    {
        double start = 0.0, end = 0.0;
        timesOf (*pictureFrame, start, end);

        // The end is compared, not the start, so the frame that covers the target is kept. At 25
        // frames a second and a target of 1.00, the frame ending at 1.00 is dropped and the next
        // one, from 1.00 to 1.04, is shown. The tolerance absorbs rounding in the times.
        if (dropping && end <= target + kFrameTimeTolerance)
        {
            av_frame_unref (candidate.get());
            // Moves the reference instead of copying pixels. The old candidate is released first
            // because av_frame_move_ref() expects an empty destination.
            av_frame_move_ref (candidate.get(), pictureFrame.get());
            candidateStart = start;
            candidateEnd = end;
            haveCandidate = true;
            lastPictureEnd = end;
            return false;
        }

        // The first frame that reaches past the target ends the dropping; later frames all pass
        // until the next seek.
        dropping = false;
        haveCandidate = false;
        av_frame_unref (candidate.get());
        pictureStart = start;
        pictureEnd = end;
        lastPictureEnd = end;
        return true;
    }

    /** Past the end while seeking: the last frame dropped is the one to show. */
    bool takeCandidate()
    {
        // Cleared even without a candidate, as nothing more will be decoded for this seek.
        dropping = false;
        if (! haveCandidate)
            return false;

        haveCandidate = false;
        av_frame_unref (pictureFrame.get());
        av_frame_move_ref (pictureFrame.get(), candidate.get());
        pictureStart = candidateStart;
        pictureEnd = candidateEnd;
        return true;
    }

    // Sets up a decoder for one stream of the open container. On failure the context may already
    // be allocated, so the caller drops it or gives up the whole State.
    juce::Result openCodec (int streamIndex, ffmpeg::CodecPtr& context)
    {
        const auto* parameters = format->streams[streamIndex]->codecpar;
        const auto* codec = avcodec_find_decoder (parameters->codec_id);
        if (codec == nullptr)
            return fail ("No decoder for the film's " + juce::String (avcodec_get_name (parameters->codec_id)) + " stream");

        context.reset (avcodec_alloc_context3 (codec));
        if (context == nullptr || avcodec_parameters_to_context (context.get(), parameters) < 0)
            return fail ("The film's stream cannot be set up");

        // The codec works on the calling thread and starts no workers of its own.
        context->thread_count = 1;
        const int error = avcodec_open2 (context.get(), codec, nullptr);
        if (error < 0)
            return fail ("The film's decoder does not open: " + ffmpeg::errorText (error));

        return juce::Result::ok();
    }

    /** The end of the last frame held in full by a file of fileSize bytes, from
        the container's index; negative when the index does not tell. */
    double endOfCompleteFrames (int64_t fileSize, bool& cutOff) const
    {
        // Needs pictureBase, framesPerSecond and origin, so open() calls this after setting them.
        auto* stream = format->streams[pictureStream];
        const int count = avformat_index_get_entries_count (stream);
        int64_t lastComplete = AV_NOPTS_VALUE;
        cutOff = false;

        for (int i = 0; i < count; ++i)
        {
            const auto* entry = avformat_index_get_entry (stream, i);
            // One entry reaching past the end of the file is enough to call it cut off, but
            // complete entries still count towards the end.
            if (entry->pos + entry->size > fileSize)
                cutOff = true;
            else if (lastComplete == AV_NOPTS_VALUE || entry->timestamp > lastComplete)
                lastComplete = entry->timestamp;
        }

        if (lastComplete == AV_NOPTS_VALUE)
            return -1.0;

        // The index gives a frame's start, so one period is added: timestamp 250 in a 1/25 base at
        // 25 frames a second ends at 10.04 s, less the origin.
        return (double) lastComplete * av_q2d (pictureBase) + framePeriod() - origin;
    }
};

FilmDecoder::FilmDecoder() = default;
FilmDecoder::~FilmDecoder() = default;

juce::Result FilmDecoder::open (const juce::File& file, FilmSoundMode soundMode)
{
    ffmpeg::quietenLibraryLog();
    // Built aside and moved into place at the end, so an early return closes what was opened and
    // leaves the present state alone.
    auto s = std::make_unique<State>();

    // Only a regular file: opening a pipe or a device would wait for ever.
    struct stat info {};
    if (stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return fail ("There is no film at " + file.getFullPathName());

    const auto fileSize = file.getSize();
    if (fileSize == 0)
        return fail ("The film " + file.getFileName() + " is empty");

    int error = avformat_open_input (&s->format, file.getFullPathName().toRawUTF8(), nullptr, nullptr);
    if (error < 0)
        return fail (file.getFileName() + " is not a film that can be read (" + ffmpeg::errorText (error) + ")");

    error = avformat_find_stream_info (s->format, nullptr);
    if (error < 0)
        return fail (file.getFileName() + " is not a film that can be read (" + ffmpeg::errorText (error) + ")");

    for (unsigned i = 0; i < s->format->nb_streams && s->pictureStream < 0; ++i)
    {
        const auto* stream = s->format->streams[i];
        // Cover art is stored as a video stream with this disposition, and would otherwise be
        // taken for the film.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0)
            s->pictureStream = (int) i;
    }

    if (s->pictureStream < 0)
        return fail (file.getFileName() + " holds no picture");

    if (auto result = s->openCodec (s->pictureStream, s->picture); result.failed())
        return result;

    s->width = s->picture->width;
    s->height = s->picture->height;
    // The product is formed in 64 bits, since two large int sizes could overflow before the
    // comparison.
    if (s->width <= 0 || s->height <= 0 || (int64_t) s->width * s->height > kMaxPixels)
        return fail (file.getFileName() + " has a picture size that cannot be shown ("
                     + juce::String (s->width) + " x " + juce::String (s->height) + ")");

    auto* pictureStream = s->format->streams[s->pictureStream];
    s->pictureBase = pictureStream->time_base;
    // The average rate is tried first, then the stream's base rate. A rate of 0/0 or one above 240
    // is passed over, and if neither serves the default of 25 stays.
    for (auto rate : { pictureStream->avg_frame_rate, pictureStream->r_frame_rate })
    {
        const double fps = rate.den != 0 ? av_q2d (rate) : 0.0;
        if (fps > 0.0 && fps <= 240.0)
        {
            s->framesPerSecond = fps;
            break;
        }
    }

    if (soundMode == FilmSoundMode::on)
    {
        // Giving the picture stream as the related one favours sound from the same programme.
        const int index = av_find_best_stream (s->format, AVMEDIA_TYPE_AUDIO, -1, s->pictureStream, nullptr, 0);
        // A sound stream that will not decode leaves the film silent, not unplayable.
        if (index >= 0 && s->openCodec (index, s->sound).wasOk())
        {
            s->soundStream = index;
            s->soundBase = s->format->streams[index]->time_base;
        }
        else
        {
            s->sound.reset();
        }
    }

    // The demuxer can skip these streams' packets, so next() does not spend its steps on them. The
    // film's sound is among them when it was not asked for or did not open.
    for (unsigned i = 0; i < s->format->nb_streams; ++i)
        if ((int) i != s->pictureStream && (int) i != s->soundStream)
            s->format->streams[i]->discard = AVDISCARD_ALL;

    if (s->format->start_time != AV_NOPTS_VALUE)
        s->origin = (double) s->format->start_time / AV_TIME_BASE;

    if (s->format->duration != AV_NOPTS_VALUE && s->format->duration > 0)
        s->duration = (double) s->format->duration / AV_TIME_BASE;

    bool cutOff = false;
    const double indexEnd = s->endOfCompleteFrames (fileSize, cutOff);
    // The index can shorten a known duration but not lengthen it: a cut-off file that claims 60 s
    // and holds frames to 42.04 s gets 42.04. An intact file keeps the container's figure.
    if (indexEnd > 0.0 && (cutOff || s->duration <= 0.0))
        s->duration = s->duration > 0.0 ? std::min (s->duration, indexEnd) : indexEnd;

    // The packet and frames are allocated by member initialisers, which cannot report failure, so
    // they are checked here before next() relies on them.
    if (s->packet == nullptr || s->pictureFrame == nullptr || s->candidate == nullptr || s->soundFrame == nullptr)
        return fail ("Out of memory opening " + file.getFileName());

    state = std::move (s);
    return juce::Result::ok();
}

// These getters read state directly and need a successful open() first; getSoundPacketsDecoded()
// is the exception and answers 0 without one.
int FilmDecoder::getWidth() const noexcept { return state->width; }
int FilmDecoder::getHeight() const noexcept { return state->height; }
double FilmDecoder::getFramesPerSecond() const noexcept { return state->framesPerSecond; }
double FilmDecoder::getDuration() const noexcept { return state->duration; }
bool FilmDecoder::hasSound() const noexcept { return state->soundStream >= 0; }
double FilmDecoder::getPictureStart() const noexcept { return state->pictureStart; }
double FilmDecoder::getPictureEnd() const noexcept { return state->pictureEnd; }
const AVFrame& FilmDecoder::getSound() const noexcept { return *state->soundFrame; }
double FilmDecoder::getSoundStart() const noexcept { return state->soundStart; }
int FilmDecoder::getSoundPacketsDecoded() const noexcept { return state ? state->soundPackets.load() : 0; }

void FilmDecoder::seek (double seconds)
{
    auto& s = *state;
    // Rounds down so that the seek does not aim past the target: 2.5 s in a 1/25 base with no
    // origin is 62.5 ticks, and becomes 62.
    const auto ts = (int64_t) std::floor ((seconds + s.origin) / av_q2d (s.pictureBase));

    if (av_seek_frame (s.format, s.pictureStream, ts, AVSEEK_FLAG_BACKWARD) < 0)
    {
        // Before the first keyframe: start from the beginning and drop up to t.
        const auto first = (int64_t) std::floor (s.origin / av_q2d (s.pictureBase));
        avformat_seek_file (s.format, s.pictureStream, INT64_MIN, first, INT64_MAX, 0);
    }

    // Discards frames from before the seek. It also takes a decoder out of its drained state, in
    // which it would accept no more packets.
    avcodec_flush_buffers (s.picture.get());
    if (s.sound != nullptr)
        avcodec_flush_buffers (s.sound.get());

    s.demuxEnded = s.pictureEnded = s.soundEnded = false;
    s.dropping = true;
    s.haveCandidate = false;
    av_frame_unref (s.candidate.get());
    s.target = seconds;
    // If the first frame after the seek has no timestamp, it is taken to start at the target.
    s.lastPictureEnd = seconds;
}

// Each step empties the decoders before feeding them, so a decoder has room when a packet is sent.
// Pictures are asked for before sound.
FilmDecoder::Event FilmDecoder::next (bool wantSound)
{
    auto& s = *state;
    wantSound = wantSound && s.sound != nullptr;

    for (int step = 0; step < kStepsPerCall; ++step)
    {
        if (! s.pictureEnded)
        {
            const int received = avcodec_receive_frame (s.picture.get(), s.pictureFrame.get());
            if (received == 0)
            {
                if (s.takePicture())
                    return Event::picture;
                // A dropped picture uses up a step, which is how a long seek comes to return busy.
                continue;
            }

            if (received == AVERROR_EOF)
            {
                s.pictureEnded = true;
                // Seeking past the end therefore still gives a picture, the last one decoded.
                if (s.takeCandidate())
                    return Event::picture;
            }
        }

        if (wantSound && ! s.soundEnded)
        {
            const int received = avcodec_receive_frame (s.sound.get(), s.soundFrame.get());
            if (received == 0)
            {
                const auto ts = s.soundFrame->best_effort_timestamp;
                // A start of -1 tells FilmSound::write() that the time is unknown.
                s.soundStart = ts == AV_NOPTS_VALUE ? -1.0 : (double) ts * av_q2d (s.soundBase) - s.origin;
                return Event::sound;
            }

            if (received == AVERROR_EOF)
                s.soundEnded = true;
        }

        // Sound that outlasts the picture is still delivered before the end is reported, if the
        // caller wants it.
        if (s.pictureEnded && (! wantSound || s.soundEnded))
            return Event::end;

        if (s.demuxEnded)
            continue;

        const int read = av_read_frame (s.format, s.packet.get());
        if (read < 0)
        {
            // The end of the file, or a file cut off part-way: what is in the
            // decoders still comes out, then the film ends.
            s.demuxEnded = true;
            // A null packet starts draining: the decoder gives out its delayed frames and then
            // reports end of file.
            avcodec_send_packet (s.picture.get(), nullptr);
            if (wantSound)
                avcodec_send_packet (s.sound.get(), nullptr);
            else
                s.soundEnded = true;
            // Sound that was not wanted at the end of the file counts as ended, and stays so until
            // a seek clears it.
            continue;
        }

        // A damaged packet is refused by its decoder and skipped.
        if (s.packet->stream_index == s.pictureStream)
        {
            avcodec_send_packet (s.picture.get(), s.packet.get());
        }
        else if (s.packet->stream_index == s.soundStream && wantSound)
        {
            avcodec_send_packet (s.sound.get(), s.packet.get());
            // Counts packets handed to the decoder, whether or not they produce sound.
            ++s.soundPackets;
        }

        av_packet_unref (s.packet.get());
    }

    return Event::busy;
}

void FilmDecoder::convertPicture (std::uint8_t* pixels, int lineStride)
{
    auto& s = *state;
    const auto& frame = *s.pictureFrame;

    // swscale's fast YUV to BGRA loops leave the last pixels of each row
    // unwritten when the width is not a multiple of their step; its exact
    // path covers every pixel.
    const int flags = SWS_BILINEAR | (s.width % kFastScalerStep != 0 ? SWS_ACCURATE_RND : 0);
    const auto* previous = s.scaler.get();
    // The cached call reuses or frees the context it is given, so ownership is released to it and
    // the result taken back. The source size comes from the frame, so a picture whose size changes
    // part-way is scaled to the size found at load.
    s.scaler.reset (sws_getCachedContext (s.scaler.release(), frame.width, frame.height, (AVPixelFormat) frame.format,
                                          s.width, s.height, AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr));
    if (s.scaler == nullptr)
    {
        // Without a scaler the picture becomes transparent black, not whatever the pixels held
        // before. Rows are cleared one by one, leaving any padding between them untouched.
        for (int y = 0; y < s.height; ++y)
            std::fill_n (pixels + (std::ptrdiff_t) y * lineStride, s.width * 4, std::uint8_t { 0 });
        return;
    }

    if (s.scaler.get() != previous)
        s.scalerColourspace = -1;

    // Frames not marked BT.709 use swscale's default matrix, and those not marked full range count
    // as limited range.
    const int colourspace = frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
    const int range = frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    if (colourspace != s.scalerColourspace || range != s.scalerRange)
    {
        // The output is full range, with neutral brightness, contrast and saturation; the last two
        // are 16.16 fixed point, where 1 << 16 is 1.0.
        sws_setColorspaceDetails (s.scaler.get(), sws_getCoefficients (colourspace), range,
                                  sws_getCoefficients (SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        s.scalerColourspace = colourspace;
        s.scalerRange = range;
    }

    // BGRA is packed into a single plane, so the other three entries stay empty.
    std::uint8_t* planes[4] = { pixels, nullptr, nullptr, nullptr };
    int strides[4] = { lineStride, 0, 0, 0 };
    sws_scale (s.scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
}

} // namespace tonequill
