/*
 * Encodes pictures and float sound through FFmpeg into an MP4 film, or sound alone into an MP3. A
 * picture is converted to yuv420p and held until the next picture or the end arrives, then sent to
 * its encoder; sound is gathered into frames of the encoder's size. Both paths end in encode(),
 * which hands finished packets to the muxer and its temporary file. The order is fixed: open the
 * file, open the encoders and add their streams, write the header, feed, flush the encoders, write
 * the trailer, rename. A film's first failure is stored and stops later work on it.
 */
#include "lessons/video/FilmWriter.h"
#include <cmath>
#include <functional>
#include "lessons/video/FfmpegSupport.h"

namespace tonequill
{

namespace
{
    // Picture ticks per frame: the encoder's time base is a thousandth of a
    // frame, so the last frame can end with the sound between two frames.
    constexpr int kTicksPerFrame = 1000;
    constexpr int kFilmSoundBitRate = 128000;
    constexpr int kMp3BitRate = 128000;
    constexpr const char* kPicturePreset = "fast";
    // A keyframe exactly every second (no extra ones at scene changes) and
    // no B-frames, so that pictures come out in the order they go in.
    constexpr const char* kPictureParameters = "scenecut=0:bframes=0";

    juce::Result failure (const juce::String& what, int code)
    {
        return juce::Result::fail (what + " (" + ffmpeg::errorText (code) + ")");
    }

    /** The output file and its container, written through a temporary file. */
    struct Muxer
    {
        // The file is closed here, before the temporary member is destroyed and deletes what
        // finish() did not move. After a successful finish() pb is already null, so nothing is
        // closed twice.
        ~Muxer()
        {
            if (format != nullptr)
            {
                if (format->pb != nullptr)
                    avio_closep (&format->pb);
                avformat_free_context (format);
            }
        }

        juce::Result open (const juce::File& destination, const char* formatName)
        {
            temporary = std::make_unique<juce::TemporaryFile> (destination);
            const auto path = temporary->getFile().getFullPathName();
            // The container is named outright instead of being guessed from the path's extension.
            int error = avformat_alloc_output_context2 (&format, nullptr, formatName, path.toRawUTF8());
            if (error < 0 || format == nullptr)
                return failure ("Cannot make a " + juce::String (formatName) + " file", error);

            // Keeps volatile data such as library version text out of the container, since the
            // same input has to give the same bytes.
            format->flags |= AVFMT_FLAG_BITEXACT;
            error = avio_open (&format->pb, path.toRawUTF8(), AVIO_FLAG_WRITE);
            return error < 0 ? failure ("Cannot write " + path, error) : juce::Result::ok();
        }

        // Some containers, MP4 among them, store the codec headers once for the whole stream. The
        // encoder must know this before it opens, so the muxer has to be opened first.
        bool wantsGlobalHeader() const { return (format->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

        // The stream belongs to the format context, so callers must not free the pointer. The
        // codec has to be open already, because its parameters, with any global header, are copied
        // into the stream here.
        AVStream* addStream (const AVCodecContext& codec)
        {
            auto* stream = avformat_new_stream (format, nullptr);
            if (stream != nullptr)
            {
                // Only a hint: avformat_write_header may pick another time base, which is why
                // write() rescales each packet.
                stream->time_base = codec.time_base;
                if (avcodec_parameters_from_context (stream->codecpar, &codec) < 0)
                    return nullptr;
            }
            return stream;
        }

        juce::Result writeHeader (bool indexAtFront)
        {
            AVDictionary* options = nullptr;
            // The index is complete only when the trailer is written; with this option that step
            // then shifts the media data to put the index first.
            if (indexAtFront)
                av_dict_set (&options, "movflags", "+faststart", 0);

            const int error = avformat_write_header (format, &options);
            // The library leaves the options it did not use in the dictionary, so it is freed on
            // success and failure alike.
            av_dict_free (&options);
            headerWritten = error >= 0;
            return error < 0 ? failure ("Cannot start the file", error) : juce::Result::ok();
        }

        juce::Result write (AVPacket& packet, const AVCodecContext& codec, const AVStream& stream)
        {
            av_packet_rescale_ts (&packet, codec.time_base, stream.time_base);
            packet.stream_index = stream.index;
            // The library takes over the packet's data and may hold it until the other stream
            // catches up, which is what lets pictures and sound arrive in any order.
            const int error = av_interleaved_write_frame (format, &packet);
            return error < 0 ? failure ("Cannot write to the file", error) : juce::Result::ok();
        }

        // The trailer also writes out packets still waiting to be interleaved, and the file must
        // be closed before it is renamed. Only the last step touches the destination, so an
        // earlier failure leaves it as it was.
        juce::Result finish()
        {
            int error = av_write_trailer (format);
            if (error < 0)
                return failure ("Cannot end the file", error);

            error = avio_closep (&format->pb);
            if (error < 0)
                return failure ("Cannot close the file", error);

            if (! temporary->overwriteTargetFileWithTemporary())
                return juce::Result::fail ("Cannot move the new file to " + temporary->getTargetFile().getFullPathName());

            return juce::Result::ok();
        }

        AVFormatContext* format = nullptr;
        std::unique_ptr<juce::TemporaryFile> temporary;
        bool headerWritten = false;
    };

    /** Sends frames through an encoder and its packets into the muxer. */
    juce::Result encode (AVCodecContext& codec, const AVFrame* frame, Muxer& muxer, const AVStream& stream,
                         const std::function<void (AVPacket&)>& stampPacket = {})
    {
        // A null frame tells the encoder that its input has ended; the loop below then draws out
        // everything it still holds.
        int error = avcodec_send_frame (&codec, frame);
        if (error < 0)
            return failure ("The encoder refuses the input", error);

        ffmpeg::PacketPtr packet { av_packet_alloc() };
        for (;;)
        {
            error = avcodec_receive_packet (&codec, packet.get());
            // EAGAIN means the encoder wants more input first, and EOF that a flush is complete;
            // both are normal ends. One frame may thus yield no packet or several.
            if (error == AVERROR (EAGAIN) || error == AVERROR_EOF)
                return juce::Result::ok();
            if (error < 0)
                return failure ("The encoder fails", error);

            // Stamps are in the encoder's ticks, so they must be set before write() converts the
            // packet to the stream's ticks.
            if (stampPacket)
                stampPacket (*packet);

            auto result = muxer.write (*packet, codec, stream);
            av_packet_unref (packet.get());
            if (result.failed())
                return result;
        }
    }

    /** Sound cut into the encoder's frame size, from float buffers. */
    struct SoundEncoder
    {
        juce::Result open (const AVCodec* codec, const juce::String& name, int sampleRate, int numChannels,
                           int bitRate, Muxer& muxer)
        {
            if (codec == nullptr)
                return juce::Result::fail ("This FFmpeg has no " + name + " encoder");

            context.reset (avcodec_alloc_context3 (codec));
            context->sample_fmt = AV_SAMPLE_FMT_FLTP;
            context->sample_rate = sampleRate;
            av_channel_layout_default (&context->ch_layout, numChannels);
            context->bit_rate = bitRate;
            context->time_base = { 1, sampleRate };
            context->thread_count = 1;
            context->flags |= AV_CODEC_FLAG_BITEXACT;
            if (muxer.wantsGlobalHeader())
                context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

            const int error = avcodec_open2 (context.get(), codec, nullptr);
            if (error < 0)
                return failure ("The " + name + " encoder does not open", error);

            stream = muxer.addStream (*context);
            if (stream == nullptr)
                return juce::Result::fail ("Cannot add a sound stream");

            // Encoders that take frames of any length report 0 here; the sound is then cut into
            // 1024 samples.
            frameSize = context->frame_size > 0 ? context->frame_size : 1024;
            pending.setSize (numChannels, frameSize);
            frame.reset (av_frame_alloc());
            return juce::Result::ok();
        }

        // Fills the pending frame and sends it each time it is full. With a frame size of 1024 and
        // 1000 samples pending, 100 new samples are split: 24 complete the frame, which is sent,
        // and 76 start the next one.
        juce::Result add (const juce::AudioBuffer<float>& sound, Muxer& muxer)
        {
            for (int done = 0; done < sound.getNumSamples();)
            {
                const int count = juce::jmin (sound.getNumSamples() - done, frameSize - pendingCount);
                // When the sound has fewer channels than the encoder, its last one is repeated:
                // mono goes to both sides of a stereo film. Channels beyond the encoder's count
                // are left out.
                for (int c = 0; c < pending.getNumChannels(); ++c)
                    pending.copyFrom (c, pendingCount, sound, juce::jmin (c, sound.getNumChannels() - 1), done, count);

                pendingCount += count;
                done += count;
                if (pendingCount == frameSize)
                    if (auto result = sendPending (muxer); result.failed())
                        return result;
            }
            // Counts samples still pending too, because the film's end is worked out before they
            // are sent.
            totalSamples += sound.getNumSamples();
            return juce::Result::ok();
        }

        // Sends the remainder as a short frame, which an encoder of fixed frame size accepts only
        // as its last one, then flushes. No sound can be added after this.
        juce::Result finish (Muxer& muxer)
        {
            if (pendingCount > 0)
                if (auto result = sendPending (muxer); result.failed())
                    return result;

            return encode (*context, nullptr, muxer, *stream);
        }

        juce::Result sendPending (Muxer& muxer)
        {
            // Lets go of the previous buffer, which the encoder may still be reading, and resets
            // the fields, so format, rate and layout are set anew for each frame.
            av_frame_unref (frame.get());
            frame->format = context->sample_fmt;
            frame->sample_rate = context->sample_rate;
            frame->nb_samples = pendingCount;
            av_channel_layout_copy (&frame->ch_layout, &context->ch_layout);
            int error = av_frame_get_buffer (frame.get(), 0);
            if (error < 0)
                return failure ("Out of memory for sound", error);

            // The sample format is planar float, so each channel has a plane of its own and can be
            // copied straight across.
            for (int c = 0; c < pending.getNumChannels(); ++c)
                std::copy_n (pending.getReadPointer (c), pendingCount, reinterpret_cast<float*> (frame->extended_data[c]));

            // The time base is one sample, so the sample count is the time: full frames of 1024
            // start at 0, 1024, 2048.
            frame->pts = nextPts;
            nextPts += pendingCount;
            pendingCount = 0;
            return encode (*context, frame.get(), muxer, *stream);
        }

        ffmpeg::CodecPtr context;
        ffmpeg::FramePtr frame;
        AVStream* stream = nullptr;
        juce::AudioBuffer<float> pending;
        int frameSize = 0, pendingCount = 0;
        int64_t nextPts = 0, totalSamples = 0;
    };
}

//==============================================================================
struct FilmWriter::Film
{
    // Checks the format, then opens the file and the encoders. A failure part way needs no
    // clean-up here, since the members release what they hold.
    juce::Result setUp (const juce::File& destination)
    {
        ffmpeg::quietenLibraryLog();
        if (format.width <= 0 || format.height <= 0 || format.width % 2 != 0 || format.height % 2 != 0)
            return juce::Result::fail ("A film's width and height must be even and positive, not "
                                       + juce::String (format.width) + " x " + juce::String (format.height));
        if (format.framesPerSecond <= 0)
            return juce::Result::fail ("A film needs a positive frame rate");

        if (auto result = muxer.open (destination, "mp4"); result.failed())
            return result;

        const auto* codec = avcodec_find_encoder_by_name ("libx264");
        if (codec == nullptr)
            return juce::Result::fail ("This FFmpeg has no H.264 encoder (libx264)");

        picture.reset (avcodec_alloc_context3 (codec));
        picture->width = format.width;
        picture->height = format.height;
        picture->pix_fmt = AV_PIX_FMT_YUV420P;
        // At 10 frames per second a tick is 1/10000 s, so frame 3 has the time 3000, which is 0.3
        // s.
        picture->time_base = { 1, format.framesPerSecond * kTicksPerFrame };
        // Given separately, because the fine time base no longer tells the frame rate.
        picture->framerate = { format.framesPerSecond, 1 };
        // Counted in frames, not ticks: at 10 frames per second the keyframes are frames 0, 10, 20
        // and so on.
        picture->gop_size = format.framesPerSecond;
        picture->keyint_min = format.framesPerSecond;
        picture->max_b_frames = 0;
        picture->thread_count = 1;
        picture->flags |= AV_CODEC_FLAG_BITEXACT;
        if (muxer.wantsGlobalHeader())
            picture->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

        AVDictionary* options = nullptr;
        av_dict_set (&options, "preset", kPicturePreset, 0);
        av_dict_set (&options, "x264-params", kPictureParameters, 0);
        const int error = avcodec_open2 (picture.get(), codec, &options);
        av_dict_free (&options);
        if (error < 0)
            return failure ("The H.264 encoder does not open", error);

        pictureStream = muxer.addStream (*picture);
        if (pictureStream == nullptr)
            return juce::Result::fail ("Cannot add a picture stream");

        if (format.withSound)
            if (auto result = sound.open (avcodec_find_encoder (AV_CODEC_ID_AAC), "AAC", format.sampleRate,
                                          format.numChannels, kFilmSoundBitRate, muxer);
                result.failed())
                return result;

        frame.reset (av_frame_alloc());
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = format.width;
        frame->height = format.height;
        if (av_frame_get_buffer (frame.get(), 0) < 0)
            return juce::Result::fail ("Out of memory for pictures");

        // Both sizes are equal, so only the pixel format changes. BGRA is how a JUCE ARGB pixel
        // lies in memory on little-endian machines.
        scaler.reset (sws_getContext (format.width, format.height, AV_PIX_FMT_BGRA, format.width, format.height,
                                      AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (scaler == nullptr)
            return juce::Result::fail ("Cannot convert pictures");

        // The header describes the streams, so it can be written only after both encoders are open
        // and their streams added.
        return muxer.writeHeader (true);
    }

    /** The held frame goes to the encoder; the last frame is held until finish() knows its length. */
    juce::Result sendHeldFrame (int64_t duration)
    {
        if (! holdingFrame)
            return juce::Result::ok();

        holdingFrame = false;
        // Set before encoding, because the packet for this frame may come out within the call
        // below.
        lastPts = frame->pts;
        lastDuration = duration;
        return encodePicture (frame.get());
    }

    /** Packets get their frame's length, which the encoder leaves out. */
    juce::Result encodePicture (const AVFrame* input)
    {
        // A packet may come out several calls after its frame went in, so it is matched by its
        // time. Only the film's final frame can have another length than kTicksPerFrame, so
        // remembering one time is enough.
        return encode (*picture, input, muxer, *pictureStream,
                       [this] (AVPacket& packet) { packet.duration = packet.pts == lastPts ? lastDuration : kTicksPerFrame; });
    }

    juce::Result addFrame (const juce::Image& image)
    {
        if (image.getWidth() != format.width || image.getHeight() != format.height)
            return juce::Result::fail ("A frame of " + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight())
                                       + " in a film of " + juce::String (format.width) + " x " + juce::String (format.height));

        // The new picture is drawn into the same AVFrame, so the held one has to go out first.
        if (auto result = sendHeldFrame (kTicksPerFrame); result.failed())
            return result;

        const auto argb = image.getFormat() == juce::Image::ARGB ? image : image.convertedToFormat (juce::Image::ARGB);
        const juce::Image::BitmapData pixels (argb, juce::Image::BitmapData::readOnly);

        // The encoder may still refer to the buffer it was just given. This moves the frame to a
        // copy in that case, so the conversion below cannot change a picture that is waiting to be
        // encoded.
        if (av_frame_make_writable (frame.get()) < 0)
            return juce::Result::fail ("Out of memory for pictures");

        const std::uint8_t* planes[4] = { pixels.data, nullptr, nullptr, nullptr };
        const int strides[4] = { pixels.lineStride, 0, 0, 0 };
        sws_scale (scaler.get(), planes, strides, 0, format.height, frame->data, frame->linesize);

        frame->pts = framesAdded * kTicksPerFrame;
        ++framesAdded;
        holdingFrame = true;
        return juce::Result::ok();
    }

    /** The held frame goes to the encoder and its pictures, left as they
        were, are held again as the next frame. */
    juce::Result repeatFrame()
    {
        if (framesAdded == 0)
            return juce::Result::fail ("A frame can only be repeated after the first one");

        if (auto result = sendHeldFrame (kTicksPerFrame); result.failed())
            return result;

        // The encoder keeps its own reference with the old time, so only the time has to change
        // here; the pixels can be shared.
        frame->pts = framesAdded * kTicksPerFrame;
        ++framesAdded;
        holdingFrame = true;
        return juce::Result::ok();
    }

    juce::Result finish()
    {
        int64_t lastFrameTicks = kTicksPerFrame;
        if (format.withSound && framesAdded > 0)
        {
            // The last frame ends with the sound, but lasts at least a tick and at most a frame.
            const double soundEnd = (double) sound.totalSamples / format.sampleRate;
            const double lastStart = (double) (framesAdded - 1) / format.framesPerSecond;
            // With 25 frames at 10 per second the last one starts at 2.4 s. Sound of 2.45 s gives
            // 0.05 * 10 * 1000 = 500 ticks, half a frame; sound of 3 s gives 6000, cut to 1000;
            // sound of 2 s gives -4000, raised to 1.
            const auto ticks = std::llround ((soundEnd - lastStart) * format.framesPerSecond * kTicksPerFrame);
            lastFrameTicks = juce::jlimit<int64_t> (1, kTicksPerFrame, ticks);
        }

        if (auto result = sendHeldFrame (lastFrameTicks); result.failed())
            return result;
        // Flushing ends the encoder's input, so the held frame had to be sent before.
        if (auto result = encodePicture (nullptr); result.failed())
            return result;
        if (format.withSound)
            if (auto result = sound.finish (muxer); result.failed())
                return result;

        return muxer.finish();
    }

    Format format;
    Muxer muxer;
    ffmpeg::CodecPtr picture;
    AVStream* pictureStream = nullptr;
    ffmpeg::FramePtr frame;
    ffmpeg::ScalerPtr scaler;
    SoundEncoder sound;
    int64_t framesAdded = 0;
    bool holdingFrame = false;
    int64_t lastPts = -1, lastDuration = kTicksPerFrame;
    // Once this holds a failure it is not replaced: the public methods test it before they do any
    // work.
    juce::Result outcome = juce::Result::ok();
    bool finished = false;
};

// A constructor cannot return a result, so a failed set-up is stored and comes back from the next
// call.
FilmWriter::FilmWriter (const juce::File& destination, const Format& format) : film (std::make_unique<Film>())
{
    film->format = format;
    film->outcome = film->setUp (destination);
}

// Defined here because Film is an incomplete type in the header, where unique_ptr could not delete
// it.
FilmWriter::~FilmWriter() = default;

juce::Result FilmWriter::addFrame (const juce::Image& frame)
{
    // A picture of the wrong size fails the whole film, not just this call. After finish() nothing
    // is added and the stored result is returned.
    if (film->outcome.wasOk() && ! film->finished)
        film->outcome = film->addFrame (frame);
    return film->outcome;
}

juce::Result FilmWriter::repeatFrame()
{
    if (film->outcome.wasOk() && ! film->finished)
        film->outcome = film->repeatFrame();
    return film->outcome;
}

juce::Result FilmWriter::addSound (const juce::AudioBuffer<float>& sound)
{
    if (film->outcome.wasOk() && ! film->finished)
        film->outcome = film->format.withSound ? film->sound.add (sound, film->muxer)
                                              : juce::Result::fail ("This film was made without sound");
    return film->outcome;
}

juce::Result FilmWriter::finish()
{
    if (film->outcome.wasOk() && ! film->finished)
    {
        // Set before the work, so a second call returns the same result and does not write the
        // trailer again.
        film->finished = true;
        film->outcome = film->framesAdded > 0 ? film->finish() : juce::Result::fail ("A film needs at least one frame");
    }
    return film->outcome;
}

// Runs the film's steps for one sound stream, without stored state: the first failure returns at
// once, and the muxer's destructor then drops the temporary file.
juce::Result FilmWriter::writeMp3 (const juce::File& destination, const juce::AudioBuffer<float>& sound, int sampleRate)
{
    ffmpeg::quietenLibraryLog();
    if (sound.getNumChannels() == 0 || sampleRate <= 0)
        return juce::Result::fail ("No sound to write");

    Muxer muxer;
    SoundEncoder encoder;
    if (auto result = muxer.open (destination, "mp3"); result.failed())
        return result;

    // A single channel stays mono; of more than two, only the first two are written.
    if (auto result = encoder.open (avcodec_find_encoder_by_name ("libmp3lame"), "MP3 (libmp3lame)", sampleRate,
                                    juce::jmin (2, sound.getNumChannels()), kMp3BitRate, muxer);
        result.failed())
        return result;
    if (auto result = muxer.writeHeader (false); result.failed())
        return result;
    if (auto result = encoder.add (sound, muxer); result.failed())
        return result;
    if (auto result = encoder.finish (muxer); result.failed())
        return result;

    return muxer.finish();
}

} // namespace tonequill
