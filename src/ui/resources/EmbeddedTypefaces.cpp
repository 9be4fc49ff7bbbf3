/*
 * Maps font names and styles to embedded typefaces. The getters pick a resource name and pass it
 * to one shared holder, which reads the serialised face on the first request and returns the same
 * reference-counted object from then on.
 */
#include "EmbeddedTypefaces.h"
#include "TonequillTypefaces.h"

namespace tonequill::EmbeddedTypefaces
{

namespace
{
    /** The faces read so far, released when JUCE shuts down. */
    class CarriedTypefaces : private juce::DeletedAtShutdown
    {
    public:
        CarriedTypefaces() = default;
        // Resets the singleton pointer, which would otherwise still point at this object after
        // JUCE's shutdown has deleted it.
        ~CarriedTypefaces() override { clearSingletonInstance(); }

        juce::Typeface::Ptr get (const char* name)
        {
            // A new name gets a null entry here, and the reference lets the read below fill that
            // entry in place.
            auto& face = faces[name];

            if (face == nullptr)
                face = read (name);

            return face;
        }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (CarriedTypefaces)

    private:
        static juce::Typeface::Ptr read (const char* name)
        {
            int size = 0;
            const auto* data = TonequillTypefaces::getNamedResource (name, size);
            jassert (data != nullptr);

            juce::MemoryInputStream stream (data, (size_t) size, false);
            return new juce::CustomTypeface (stream);
        }

        std::map<juce::String, juce::Typeface::Ptr> faces;
    };

    JUCE_IMPLEMENT_SINGLETON (CarriedTypefaces)

    juce::Typeface::Ptr cached (const char* name)
    {
        return CarriedTypefaces::getInstance()->get (name);
    }
}

juce::Typeface::Ptr getSans (bool bold)
{
    return cached (bold ? "sansBold" : "sans");
}

juce::Typeface::Ptr getHeavy()
{
    return cached ("heavy");
}

juce::Typeface::Ptr getArial (bool bold)
{
    return cached (bold ? "arialBold" : "arial");
}

juce::Typeface::Ptr getSegments()
{
    return cached ("segments");
}

juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font)
{
    const auto name = font.getTypefaceName();

    if (name == "Arial")
        return getArial (font.isBold());

    // The heavy face comes in one weight, so the font's bold flag makes no difference here.
    if (name == "Arial Rounded MT Bold")
        return getHeavy();

    return getSans (font.isBold());
}

} // namespace tonequill::EmbeddedTypefaces
