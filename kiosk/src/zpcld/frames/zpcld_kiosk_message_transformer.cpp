/*
 * Creates one parser sink per call and hands it the configured payload limit.
 */
#include "zpcld/frames/zpcld_kiosk_message_transformer.h"

std::unique_ptr<ZpcldKioskMessageParserSink> ZpcldKioskMessageTransformer::bind(MessageParserOutput &output) const
{
    return std::make_unique<ZpcldKioskMessageParserSink>(output, m_maxPayloadLength);
}
