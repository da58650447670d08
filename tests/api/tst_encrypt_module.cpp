#include <QtTest>

#include "api/encrypt_module.h"

// The payload cipher is shared with the service, so its output must be bit-for-bit what any standard
// AES-128-CTR produces: checked against published vectors and against an independent implementation.
class TstEncryptModule : public QObject {
  Q_OBJECT
 private slots:
  // NIST SP 800-38A, F.5.1 CTR-AES128.Encrypt: four blocks from one initial counter block, so the counter
  // carry from ...feff to ...ff00 is crossed. The last row starts the counter at
  // 0x0000000000000000ffffffffffffffff so the second block needs a carry out of the low 64 bits; its expected
  // key stream is AES-ECB of 0x00000000000000010000000000000000, computed with:
  //   printf '00000000000000010000000000000000' | xxd -r -p |
  //     openssl enc -aes-128-ecb -K 2b7e151628aed2a6abf7158809cf4f3c -nopad | xxd -p
  void ctrVectors_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray iv = QByteArray::fromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
    const QByteArray plain = QByteArray::fromHex(
        "6bc1bee22e409f96e93d7e117393172a"
        "ae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52ef"
        "f69f2445df4f9b17ad2b417be66c3710");
    const QByteArray cipher = QByteArray::fromHex(
        "874d6191b620e3261bef6864990db6ce"
        "9806f66b7970fdff8617187bb9fffdff"
        "5ae4df3edbd5d35e5b4f09020db03eab"
        "1e031dda2fbe03d1792170a0f3009cee");
    QTest::newRow("F.5.1 block 1") << key << iv << plain.left(16) << cipher.left(16);
    QTest::newRow("F.5.1 blocks 1-4") << key << iv << plain << cipher;
    QTest::newRow("F.5.1 partial last block") << key << iv << plain.left(50) << cipher.left(50);
    QTest::newRow("carry out of the low 64 bits")
        << key << QByteArray::fromHex("0000000000000000ffffffffffffffff") << QByteArray(32, '\0')
        << QByteArray::fromHex("ef8737b783c4fa88e687ee9467073f6edc0a3bc38609c26f6f2a63a39cf7ee93");
  }

  void ctrVectors() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    QCOMPARE(EncryptModule::ctr(key, iv, plain), std::optional<QByteArray>(cipher));
    // Counter mode deciphers with the same operation.
    QCOMPARE(EncryptModule::ctr(key, iv, cipher), std::optional<QByteArray>(plain));
  }

  void ctrRejectsWrongSizes() {
    QVERIFY(!EncryptModule::ctr(QByteArray(15, 'k'), QByteArray(16, 'i'), "x"));
    QVERIFY(!EncryptModule::ctr(QByteArray(16, 'k'), QByteArray(17, 'i'), "x"));
  }

  // Expected texts computed independently with the OpenSSL command line, key and IV both the 16 bytes of
  // the test key "Tst0Key-For-Ctr!":
  //   K=$(printf 'Tst0Key-For-Ctr!' | xxd -p)
  //   printf '%s' "$plain" | openssl enc -aes-128-ctr -K $K -iv $K -nosalt | base64 -w0
  void fixedCiphertexts_data() {
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("cipher");
    QTest::newRow("0 bytes") << QString() << QString();
    QTest::newRow("1 byte") << QStringLiteral("a") << QStringLiteral("Sw==");
    QTest::newRow("16 bytes, one block")
        << QStringLiteral("0123456789abcdef") << QStringLiteral("GkdyhlVI9KXz9qW/hERNVw==");
    QTest::newRow("17 bytes, two counter blocks")
        << QStringLiteral("0123456789abcdefg") << QStringLiteral("GkdyhlVI9KXz9qW/hERNV6o=");
    QTest::newRow("UTF-8 text") << QStringLiteral("你好") << QStringLiteral("zsvgUMTA");
  }

  void fixedCiphertexts() {
    QFETCH(QString, plain);
    QFETCH(QString, cipher);
    const QByteArray key("Tst0Key-For-Ctr!");
    QCOMPARE(EncryptModule::encryptWith(key, plain), cipher);
    QCOMPARE(EncryptModule::decryptWith(key, cipher), plain);
  }

  void deploymentKeyRoundTrip() {
    const QString text = QStringLiteral("{\"page\":\"2\",\"msg\":\"中文 text\"}");
    const QString cipher = EncryptModule::encrypt(text);
    QVERIFY(cipher != text);
    QCOMPARE(QByteArray::fromBase64(cipher.toLatin1()).size(), text.toUtf8().size());  // no padding
    QCOMPARE(EncryptModule::decrypt(cipher), text);
    // Every message starts again from the initial counter block.
    QCOMPARE(EncryptModule::encrypt(text), cipher);
  }

  void decryptFailures_data() {
    QTest::addColumn<QString>("cipher");
    QTest::newRow("invalid base64 characters") << QStringLiteral("not base64!");
    QTest::newRow("text outside ASCII") << QStringLiteral("Sw中=");
    QTest::newRow("plain JSON") << QStringLiteral("{\"code\":200}");
  }

  void decryptFailures() {
    QFETCH(QString, cipher);
    QCOMPARE(EncryptModule::decrypt(cipher), QString());
  }

  // Deciphered bytes that are not UTF-8 become U+FFFD rather than an error.
  void decryptMalformedUtf8() {
    const QByteArray key("Tst0Key-For-Ctr!");
    const QByteArray bytes = *EncryptModule::ctr(key, key,
                                                 QByteArray("a\xff"
                                                            "b"));
    QCOMPARE(EncryptModule::decryptWith(key, QString::fromLatin1(bytes.toBase64())),
             QStringLiteral("a\uFFFDb"));
  }
};

QTEST_GUILESS_MAIN(TstEncryptModule)
#include "tst_encrypt_module.moc"
