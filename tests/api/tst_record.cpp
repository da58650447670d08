/*
 * Checks the record layer that maps service answers onto gadget fields through their Q_PROPERTY
 * declarations. It reads snake_case service keys, or a key named in the serviceKeys class info,
 * into camelCase fields. Missing, null or mistyped values fall back to the field's default, and
 * list items of the wrong kind are dropped. Records are written back both as camelCase JSON and as
 * a map under the service keys, and that map reads back equal. It also checks the code/msg/data
 * envelope of Model and the total/list converter of PageModel.
 */
#include <QJsonDocument>
#include <QtTest>

#include "api/model.h"
#include "records/record.h"

// Small records shaped like the service's: a nested record, a list of records, a non-zero default and a
// service key that is not the snake_case of the field.
struct TstLeaf {
  Q_GADGET
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString nodeName MEMBER nodeName)
 public:
  // Read from "id" and "node_name"; writesBothKeyStylesInFieldOrder shows nodeName written as ''
  // when empty.
  int id = 0;
  QString nodeName;
  BREVANE_RECORD_METHODS(TstLeaf)
};

// The serviceKeys class info gives notifyCount the service key notifyNmber instead of the derived
// snake_case notify_count; readsEveryKind reads it and writesBothKeyStylesInFieldOrder writes it
// back.
struct TstRoot {
  Q_GADGET
  Q_CLASSINFO("serviceKeys", "notifyCount=notifyNmber")
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(int forceUpdate MEMBER forceUpdate)
  Q_PROPERTY(bool isVip MEMBER isVip)
  Q_PROPERTY(double ratio MEMBER ratio)
  Q_PROPERTY(qlonglong usedTraffic MEMBER usedTraffic)
  Q_PROPERTY(QStringList tags MEMBER tags)
  Q_PROPERTY(TstLeaf leaf MEMBER leaf)
  Q_PROPERTY(QList<TstLeaf> leaves MEMBER leaves)
  Q_PROPERTY(int notifyCount MEMBER notifyCount)
 public:
  QString title;
  // A non-zero default, so defaultsForBadValues can tell a kept default (2) from a value read as
  // zero.
  int forceUpdate = 2;
  bool isVip = false;
  double ratio = 0;
  qlonglong usedTraffic = 0;
  QStringList tags;
  TstLeaf leaf;
  QList<TstLeaf> leaves;
  int notifyCount = 0;
  BREVANE_RECORD_METHODS(TstRoot)
};

BREVANE_RECORD(TstLeaf)
BREVANE_RECORD(TstRoot)

namespace {
// Fixtures write JSON with single quotes to stay readable inside C++ strings.
QVariantMap json(const char *text) {
  // Swaps every single quote for a double quote before parsing, so fixture values cannot contain
  // an apostrophe; text that is not a JSON object gives an empty map.
  return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object().toVariantMap();
}
QString jsonText(const char *text) { return QString::fromUtf8(QByteArray(text).replace('\'', '"')); }
}  // namespace

class TstRecord : public QObject {
  Q_OBJECT
 private slots:
  void readsEveryKind() {
    // 10737418240 is 10 × 1073741824, above the 32-bit limit of 2147483647, so usedTraffic only
    // matches if the value is read as a 64-bit integer.
    const TstRoot r = TstRoot::fromMap(json(
        "{'title':'t','force_update':1,'is_vip':true,'ratio':0.5,'used_traffic':10737418240,'tags':['a','b'],"
        "'leaf':{'id':7,'node_name':'x'},'leaves':[{'id':1},{'id':2,'node_name':'y'}],'notifyNmber':3}"));
    QCOMPARE(r.title, QStringLiteral("t"));
    QCOMPARE(r.forceUpdate, 1);
    QVERIFY(r.isVip);
    QCOMPARE(r.ratio, 0.5);
    QCOMPARE(r.usedTraffic, 10737418240LL);
    QCOMPARE(r.tags, (QStringList{"a", "b"}));
    QCOMPARE(r.leaf.id, 7);
    QCOMPARE(r.leaf.nodeName, QStringLiteral("x"));
    QCOMPARE(r.leaves.size(), 2);
    QCOMPARE(r.leaves[1].nodeName, QStringLiteral("y"));
    QCOMPARE(r.notifyCount, 3);
  }

  // Each row must leave every checked field at its default: strings such as '1' and 'true' are not
  // turned into numbers or booleans, a list where an object belongs gives the default leaf, and an
  // object where a list belongs gives no leaves.
  void defaultsForBadValues_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("nulls") << QByteArray(
        "{'title':null,'force_update':null,'is_vip':null,'tags':null,'leaf':null,'leaves':null}");
    QTest::newRow("wrong types") << QByteArray(
        "{'title':5,'force_update':'1','is_vip':'true','ratio':'x','tags':'a','leaf':[1],'leaves':{'id':1}}");
  }
  void defaultsForBadValues() {
    QFETCH(QByteArray, input);
    const TstRoot r = TstRoot::fromMap(json(input.constData()));
    QCOMPARE(r.title, QString());
    QCOMPARE(r.forceUpdate, 2);
    QCOMPARE(r.isVip, false);
    QCOMPARE(r.ratio, 0.0);
    QVERIFY(r.tags.isEmpty());
    QCOMPARE(r.leaf.id, 0);
    QVERIFY(r.leaves.isEmpty());
  }

  void listSkipsNonObjects() {
    // Only the object {'id':4} survives in leaves; in tags the number 1 is dropped, leaving
    // ["a","b"].
    const TstRoot r = TstRoot::fromMap(json("{'leaves':[1,'x',null,{'id':4}],'tags':['a',1,'b']}"));
    QCOMPARE(r.leaves.size(), 1);
    QCOMPARE(r.leaves[0].id, 4);
    QCOMPARE(r.tags, (QStringList{"a", "b"}));
  }

  void writesBothKeyStylesInFieldOrder() {
    TstRoot r;
    r.title = QStringLiteral("t");
    r.leaf.id = 9;
    r.leaves = {TstLeaf{1, QStringLiteral("n")}};
    // toJson writes every property in declaration order under its camelCase name, defaults
    // included: forceUpdate 2, empty tags as [], and ratio 0.
    QCOMPARE(r.toJson(),
             jsonText("{'title':'t','forceUpdate':2,'isVip':false,'ratio':0,'usedTraffic':0,'tags':[],"
                      "'leaf':{'id':9,'nodeName':''},'leaves':[{'id':1,'nodeName':'n'}],'notifyCount':0}"));
    // The service-keyed map renames nested records too: the leaf inside leaves carries node_name.
    const QVariantMap original = r.toOriginalMap();
    QVERIFY(original.contains("force_update"));
    QVERIFY(original.contains("notifyNmber"));
    QCOMPARE(original.value("leaves").toList().first().toMap().value("node_name").toString(),
             QStringLiteral("n"));
    // What is stored reads back the same.
    QCOMPARE(TstRoot::fromMap(Record::parseObject(r.toOriginalJson())), r);
    QCOMPARE(r.leaf.toString(), QStringLiteral("{id: 9, nodeName: }"));
    // Texts with quotes and non-ASCII survive the hand-ordered JSON.
    r.title = QStringLiteral("引号\"\\ \n");
    QCOMPARE(TstRoot::fromMap(Record::parseObject(r.toOriginalJson())).title, r.title);
  }

  void envelope_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<int>("leafId");
    // Columns are the expected code, msg and data.id after reading the envelope.
    QTest::newRow("success") << QByteArray("{'code':200,'msg':'ok','data':{'id':3}}") << 200 << "ok" << 3;
    QTest::newRow("missing keys") << QByteArray("{}") << 0 << "" << 0;
    QTest::newRow("null data") << QByteArray("{'code':500,'msg':'x','data':null}") << 500 << "x" << 0;
    QTest::newRow("data is a list") << QByteArray("{'code':200,'data':[{'id':3}]}") << 200 << "" << 0;
    // A quoted '200' and a numeric msg are not converted: code stays 0 and msg empty.
    QTest::newRow("code and msg of other types") << QByteArray("{'code':'200','msg':5}") << 0 << "" << 0;
  }
  void envelope() {
    QFETCH(QByteArray, answer);
    QFETCH(int, code);
    QFETCH(QString, msg);
    QFETCH(int, leafId);
    const auto m = Model<TstLeaf>::read(json(answer.constData()), recordConverter<TstLeaf>());
    QCOMPARE(m.code, code);
    QCOMPARE(m.msg, msg);
    QCOMPARE(m.data.id, leafId);
  }

  void pageModel() {
    const auto conv = PageModel<TstLeaf>::converter(recordConverter<TstLeaf>());
    // The bare 7 in list is dropped, so two leaves remain while total keeps the service's 25.
    const auto page = conv(json("{'total':25,'list':[{'id':1},7,{'id':2}]}"));
    QCOMPARE(page.total, 25);
    QCOMPARE(page.list.size(), 2);
    QCOMPARE(conv(json("{'total':null,'list':null}")).total, 0);
  }
};

QTEST_GUILESS_MAIN(TstRecord)
#include "tst_record.moc"
